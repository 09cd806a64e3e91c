#pragma once
// The pointer axes of a gamepad whose model reports a pointer; 0 otherwise.
#include <cstdint>

#include "runtime/Object.h"

namespace brindlekit {

class BkGamepad;

class BkGamepadPointerValueList : public rt::Object {
 public:
  explicit BkGamepadPointerValueList(BkGamepad* gamepad) : gamepad(gamepad) {}

  BkGamepad* gamepad;

  double get_X() const;
  double get_Y() const;
  double getAxis(int32_t id) const;
  bool get_isSupported() const;
};

}  // namespace brindlekit
