/*
 * Stores a bool parameter as 1.0 or 0.0, creating its vector when missing.
 */
#include "display/shader/ShaderParameter.h"

namespace display {

void ShaderParameter::setBool(bool v) {
  if (!value) value = rt::make<FloatVector>();
  value->set(0, v ? 1.0 : 0.0);
}

}  // namespace display
