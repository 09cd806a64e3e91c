/*
 * Declares a read-only numeric view of one gamepad; each read asks the gamepad again, and nothing
 * is cached.
 */
#pragma once
// A gamepad's sticks, triggers and pointer axes as numbers, dead-zoned.
#include <cstdint>

#include "runtime/Object.h"

namespace brindlekit {

class BkGamepad;

class BkGamepadAnalogValueList : public rt::Object {
 public:
  explicit BkGamepadAnalogValueList(BkGamepad* gamepad) : gamepad(gamepad) {}

  // Not owned: the list never deletes it, and a null pointer makes the reads give 0.
  BkGamepad* gamepad;

  double get_LEFT_STICK_X() const;
  double get_LEFT_STICK_Y() const;
  double get_RIGHT_STICK_X() const;
  double get_RIGHT_STICK_Y() const;
  double get_LEFT_TRIGGER() const;
  double get_RIGHT_TRIGGER() const;
  double get_POINTER_X() const;
  double get_POINTER_Y() const;
  double getAxis(int32_t id) const;
  double getXAxis(int32_t id) const;
  double getYAxis(int32_t id) const;
};

}  // namespace brindlekit
