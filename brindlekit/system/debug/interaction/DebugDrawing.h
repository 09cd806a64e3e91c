#pragma once
// Where the debugger's outlines and markers are drawn. In the blit render
// mode they are drawn on the engine's shared drawing surface, which is
// cleared for each drawing, and each finished drawing is drawn into the
// default camera's buffer for the frame; in the tile render mode nothing
// is drawn.
#include "display/Graphics.h"

namespace brindlekit {

class DebugDrawing {
 public:
  DebugDrawing() = delete;

  // The cleared shared surface, or null in the tile render mode.
  static display::Graphics* begin();
  // Draws what the surface holds into the default camera's buffer.
  static void commit();
};

}  // namespace brindlekit
