/*
 * Sets one window attribute from text by an exact, case-sensitive name: numbers and flags go
 * through TextValue, while the window type is checked here against its two allowed words.
 */
#include "host/ContextAttributes.h"

#include "host/TextValue.h"

namespace host {

bool ContextAttributes::setByName(const std::string& name, const std::string& value) {
  if (name == "antialiasing") return TextValue::assign(antialiasing, TextValue::toInt(value));
  if (name == "background") return TextValue::assign(background, TextValue::toInt(value));
  if (name == "colorDepth") return TextValue::assign(colorDepth, TextValue::toInt(value));
  if (name == "depth") return TextValue::assign(depth, TextValue::toBool(value));
  if (name == "hardware") return TextValue::assign(hardware, TextValue::toBool(value));
  if (name == "stencil") return TextValue::assign(stencil, TextValue::toBool(value));
  if (name == "vsync") return TextValue::assign(vsync, TextValue::toBool(value));
  // Text can't put the type back to null; a word such as "auto" gives false and keeps the old one.
  if (name == "type") {
    // The two kinds of window this platform makes.
    if (value != "opengl" && value != "software") return false;
    type = value;
    return true;
  }
  return false;
}

}  // namespace host
