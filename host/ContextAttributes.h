#pragma once
// How the window's OpenGL context is made. Defaults are the game's own:
// 32-bit colour, depth and stencil buffers, hardware GL, no vsync.
#include <optional>
#include <string>

namespace host {

struct ContextAttributes {
  int antialiasing = 0;   // multisample count; 0 = none
  int background = 0;     // 0xRRGGBB clear colour
  int colorDepth = 32;
  bool depth = true;
  bool hardware = true;
  bool stencil = true;
  // "opengl": an OpenGL context (drawn without one when it cannot be made);
  // "software": no GL context, frames drawn on the CPU; null: OpenGL unless
  // its renderer is a software rasteriser, then as "software".
  std::optional<std::string> type;
  bool vsync = false;

  // Sets the attribute called `name` from its text form. Returns false when
  // there is no such attribute or the value does not parse (nothing changes).
  bool setByName(const std::string& name, const std::string& value);
};

}  // namespace host
