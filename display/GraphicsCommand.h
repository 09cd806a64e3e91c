#pragma once

#include "display/BitmapData.h"
#include <cstdint>

#include "display/BlendMode.h"
#include "display/Vector.h"
#include "display/geom/Matrix.h"
#include "runtime/Object.h"

namespace display {

// One recorded drawing call of a Graphics object. A flat record: commands are
// kept in a reused array, so recording a frame allocates nothing once warm.
struct GraphicsCommand {
  enum class Kind : uint8_t {
    BeginFill,
    BeginBitmapFill,
    BeginShaderFill,
    EndFill,
    DrawRect,
    DrawTriangles,
    DrawQuads,
    OverrideBlendMode,
    LineStyle,
    MoveTo,
    LineTo,
    DrawCircle,
    DrawEllipse,
  };

  Kind kind = Kind::EndFill;
  double n[4] = {0, 0, 0, 0};           // rectangle, point, radius, thickness, alpha
  uint32_t color = 0;                   // solid fills and lines (RGB)
  bool repeat = false;                  // bitmap fills
  bool smooth = false;                  // bitmap fills
  bool hasMatrix = false;               // bitmap fills
  BlendMode blend = BlendMode::Normal;  // overrideBlendMode
  TriangleCulling culling = TriangleCulling::None;
  int shaderFill = -1;                  // index of the copied shader state
  Matrix matrix;                        // bitmap fill matrix
  rt::Ref<BitmapData> bitmap;           // bitmap fills
  rt::Ref<FloatVector> floats1;         // triangles: vertices; quads: rects
  rt::Ref<IntVector> ints;              // triangles and quads: indices
  rt::Ref<FloatVector> floats2;         // triangles: uvtData; quads: transforms
};

}  // namespace display
