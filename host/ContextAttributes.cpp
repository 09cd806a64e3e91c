#include "host/ContextAttributes.h"

#include "host/TextValue.h"

namespace host {

namespace {

template <class T>
bool assign(T& field, const std::optional<T>& parsed) {
  if (!parsed) return false;
  field = *parsed;
  return true;
}

}  // namespace

bool ContextAttributes::setByName(const std::string& name, const std::string& value) {
  if (name == "antialiasing") return assign(antialiasing, TextValue::toInt(value));
  if (name == "background") return assign(background, TextValue::toInt(value));
  if (name == "colorDepth") return assign(colorDepth, TextValue::toInt(value));
  if (name == "depth") return assign(depth, TextValue::toBool(value));
  if (name == "hardware") return assign(hardware, TextValue::toBool(value));
  if (name == "stencil") return assign(stencil, TextValue::toBool(value));
  if (name == "vsync") return assign(vsync, TextValue::toBool(value));
  if (name == "type") {
    type = value;
    return true;
  }
  return false;
}

}  // namespace host
