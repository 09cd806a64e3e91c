#pragma once
// The mouse's world position as x and y; an axis is moved in each
// evaluation in which its value changed.
#include "brindlekit/input/actions/BkActionInputAnalog.h"

namespace brindlekit {

class BkActionInputAnalogMousePosition : public BkActionInputAnalog {
 public:
  explicit BkActionInputAnalogMousePosition(BkInputState trigger, int32_t axis = AXIS_EITHER)
      : BkActionInputAnalog(BkInputDevice::MOUSE, -1, trigger, axis, BkInputDeviceID::FIRST_ACTIVE) {}

  void update() override;
  // Moved when different from the stored value (not from 0).
  void updateValues(double newX, double newY) override;
};

}  // namespace brindlekit
