#pragma once
// One analog stick of a model: its two raw axes, the raw buttons its four
// digital directions press, the value an axis must pass (in the direction's
// sign) to press one, and whether it presses them at all.
#include <cstdint>
#include <optional>
#include <string>

#include "brindlekit/input/gamepad/BkAnalogToDigitalMode.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkGamepadAnalogStick : public rt::Object {
 public:
  // The optional settings of a stick; an absent field keeps its default.
  struct Settings {
    std::optional<int32_t> up, down, left, right;
    std::optional<double> threshold;
    std::optional<BkAnalogToDigitalMode> mode;
  };

  BkGamepadAnalogStick(int32_t x, int32_t y, const Settings& settings = {});

  int32_t x;
  int32_t y;
  int32_t rawUp = -1;
  int32_t rawDown = -1;
  int32_t rawLeft = -1;
  int32_t rawRight = -1;
  double digitalThreshold = 0.5;
  BkAnalogToDigitalMode mode = BkAnalogToDigitalMode::BOTH;

  bool hasAxis(int32_t axisID) const { return axisID == x || axisID == y; }
  std::string toString() const;
};

}  // namespace brindlekit
