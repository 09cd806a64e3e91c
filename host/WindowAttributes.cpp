#include "host/WindowAttributes.h"

#include "host/TextValue.h"

namespace host {

namespace {

template <class T>
bool assign(T& field, const std::optional<T>& parsed) {
  if (!parsed) return false;
  field = *parsed;
  return true;
}

template <class T>
bool assignOptional(std::optional<T>& field, const std::optional<T>& parsed) {
  if (!parsed) return false;
  field = *parsed;
  return true;
}

}  // namespace

bool WindowAttributes::setByName(const std::string& name, const std::string& value) {
  if (name == "allowHighDPI") return assign(allowHighDPI, TextValue::toBool(value));
  if (name == "alwaysOnTop") return assign(alwaysOnTop, TextValue::toBool(value));
  if (name == "borderless") return assign(borderless, TextValue::toBool(value));
  if (name == "frameRate") return assignOptional(frameRate, TextValue::toDouble(value));
  if (name == "fullscreen") return assign(fullscreen, TextValue::toBool(value));
  if (name == "height") return assign(height, TextValue::toInt(value));
  if (name == "hidden") return assign(hidden, TextValue::toBool(value));
  if (name == "maximized") return assign(maximized, TextValue::toBool(value));
  if (name == "minimized") return assign(minimized, TextValue::toBool(value));
  if (name == "resizable") return assign(resizable, TextValue::toBool(value));
  if (name == "width") return assign(width, TextValue::toInt(value));
  if (name == "x") return assignOptional(x, TextValue::toInt(value));
  if (name == "y") return assignOptional(y, TextValue::toInt(value));
  if (name == "title") {
    title = value;
    return true;
  }
  return context.setByName(name, value);
}

}  // namespace host
