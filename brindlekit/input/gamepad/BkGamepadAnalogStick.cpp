/*
 * Lays a stick's optional settings over its defaults and prints the resulting fields for
 * debugging.
 */
#include "brindlekit/input/gamepad/BkGamepadAnalogStick.h"

#include "brindlekit/util/BkStringUtil.h"
#include "brindlekit/util/LabelValuePair.h"

namespace brindlekit {

BkGamepadAnalogStick::BkGamepadAnalogStick(int32_t x, int32_t y, const Settings& settings) : x(x), y(y) {
  // The default member initializers have already run here, so falling back to the member itself
  // keeps its default: with no threshold given, 0.5 stays, and a direction left out stays -1.
  rawUp = settings.up.value_or(rawUp);
  rawDown = settings.down.value_or(rawDown);
  rawLeft = settings.left.value_or(rawLeft);
  rawRight = settings.right.value_or(rawRight);
  digitalThreshold = settings.threshold.value_or(digitalThreshold);
  mode = settings.mode.value_or(mode);
}

std::string BkGamepadAnalogStick::toString() const {
  return BkStringUtil::getDebugString({
      LabelValuePair::weak("x", rt::Dynamic(x)), LabelValuePair::weak("y", rt::Dynamic(y)),
      LabelValuePair::weak("rawUp", rt::Dynamic(rawUp)), LabelValuePair::weak("rawDown", rt::Dynamic(rawDown)),
      LabelValuePair::weak("rawLeft", rt::Dynamic(rawLeft)), LabelValuePair::weak("rawRight", rt::Dynamic(rawRight)),
      LabelValuePair::weak("digitalThreshold", rt::Dynamic(digitalThreshold)),
      LabelValuePair::weak("mode", rt::Dynamic(nameOf(mode))),
  });
}

}  // namespace brindlekit
