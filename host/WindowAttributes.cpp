/*
 * Turns a name and a text value into one window setting: the name picks the field, TextValue
 * parses the text, and sizes and the frame rate must also pass a range check.
 */
#include "host/WindowAttributes.h"

#include <optional>

#include "host/TextValue.h"

namespace host {

namespace {

// A parsed value inside [low, high], else nothing (so the option is refused).
template <class T>
std::optional<T> inRange(const std::optional<T>& value, T low, T high) {
  // Both limits are accepted. The comparison is written as "not inside" so that a NaN, which fails
  // every ordering test, is refused too.
  if (!value || !(*value >= low && *value <= high)) return std::nullopt;
  return value;
}

}  // namespace

bool WindowAttributes::setByName(const std::string& name, const std::string& value) {
  if (name == "allowHighDPI") return TextValue::assign(allowHighDPI, TextValue::toBool(value));
  if (name == "alwaysOnTop") return TextValue::assign(alwaysOnTop, TextValue::toBool(value));
  if (name == "borderless") return TextValue::assign(borderless, TextValue::toBool(value));
  if (name == "frameRate") return TextValue::assign(frameRate, inRange(TextValue::toDouble(value), kMinFrameRate, kMaxFrameRate));
  if (name == "fullscreen") return TextValue::assign(fullscreen, TextValue::toBool(value));
  // With these limits 1 and 16384 are accepted, 0 and 16385 refused.
  if (name == "height") return TextValue::assign(height, inRange(TextValue::toInt(value), 1, kMaxSize));
  if (name == "hidden") return TextValue::assign(hidden, TextValue::toBool(value));
  if (name == "maximized") return TextValue::assign(maximized, TextValue::toBool(value));
  if (name == "minimized") return TextValue::assign(minimized, TextValue::toBool(value));
  if (name == "resizable") return TextValue::assign(resizable, TextValue::toBool(value));
  if (name == "width") return TextValue::assign(width, inRange(TextValue::toInt(value), 1, kMaxSize));
  if (name == "x") return TextValue::assign(x, TextValue::toInt(value));
  if (name == "y") return TextValue::assign(y, TextValue::toInt(value));
  // A title needs no parsing, so any text succeeds, even an empty one.
  if (name == "title") {
    title = value;
    return true;
  }
  // Reached only by names not matched above, so a window attribute wins over a context attribute
  // of the same name.
  return context.setByName(name, value);
}

}  // namespace host
