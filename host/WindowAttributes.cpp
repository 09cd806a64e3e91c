#include "host/WindowAttributes.h"

#include "host/TextValue.h"

namespace host {

bool WindowAttributes::setByName(const std::string& name, const std::string& value) {
  if (name == "allowHighDPI") return TextValue::assign(allowHighDPI, TextValue::toBool(value));
  if (name == "alwaysOnTop") return TextValue::assign(alwaysOnTop, TextValue::toBool(value));
  if (name == "borderless") return TextValue::assign(borderless, TextValue::toBool(value));
  if (name == "frameRate") return TextValue::assign(frameRate, TextValue::toDouble(value));
  if (name == "fullscreen") return TextValue::assign(fullscreen, TextValue::toBool(value));
  if (name == "height") return TextValue::assign(height, TextValue::toInt(value));
  if (name == "hidden") return TextValue::assign(hidden, TextValue::toBool(value));
  if (name == "maximized") return TextValue::assign(maximized, TextValue::toBool(value));
  if (name == "minimized") return TextValue::assign(minimized, TextValue::toBool(value));
  if (name == "resizable") return TextValue::assign(resizable, TextValue::toBool(value));
  if (name == "width") return TextValue::assign(width, TextValue::toInt(value));
  if (name == "x") return TextValue::assign(x, TextValue::toInt(value));
  if (name == "y") return TextValue::assign(y, TextValue::toInt(value));
  if (name == "title") {
    title = value;
    return true;
  }
  return context.setByName(name, value);
}

}  // namespace host
