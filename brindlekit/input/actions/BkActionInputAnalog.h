#pragma once
// The x/y family of action inputs: sticks, triggers, mouse position and
// motion. Each value change moves the axis's own state machine: a non-zero
// value after zero is just moved, further non-zero values moved, the first
// zero just stopped, further zeros stopped.
#include <cstdint>

#include "brindlekit/input/BkInput.h"
#include "brindlekit/input/actions/BkActionInput.h"

namespace brindlekit {

class BkActionInputAnalog : public BkActionInput {
 public:
  static constexpr bool A_X = true;
  static constexpr bool A_Y = false;
  static constexpr int32_t AXIS_X = 0;
  static constexpr int32_t AXIS_Y = 1;
  static constexpr int32_t AXIS_BOTH = 2;
  static constexpr int32_t AXIS_EITHER = 3;

  BkActionInputAnalog(BkInputDevice device, int32_t inputID, BkInputState trigger, int32_t axis = AXIS_EITHER,
                      int32_t deviceID = BkInputDeviceID::FIRST_ACTIVE)
      : BkActionInput(BkInputType::ANALOG, device, inputID, trigger, deviceID), axis(axis) {}

  int32_t axis;
  double x = 0;
  double y = 0;
  BkInput xMoved{0};
  BkInput yMoved{1};

  // A value that is not a number counts as moved.
  virtual void updateValues(double newX, double newY);
  bool checkAxis(bool isX, BkInputState state) const;
  // The axis rules; a true result hands this input's values to the action
  // where it has none yet.
  bool check(BkAction& action) override;

 protected:
  bool checkAxes() const;
};

}  // namespace brindlekit
