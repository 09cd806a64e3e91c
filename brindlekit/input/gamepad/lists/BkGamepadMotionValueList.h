#pragma once
// The tilt axes of a gamepad whose model reports motion; 0 otherwise.
#include <cstdint>

#include "runtime/Object.h"

namespace brindlekit {

class BkGamepad;

class BkGamepadMotionValueList : public rt::Object {
 public:
  explicit BkGamepadMotionValueList(BkGamepad* gamepad) : gamepad(gamepad) {}

  BkGamepad* gamepad;

  double get_TILT_PITCH() const;
  double get_TILT_ROLL() const;
  double getAxis(int32_t id) const;
  bool get_isSupported() const;
};

}  // namespace brindlekit
