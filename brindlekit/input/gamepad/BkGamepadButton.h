#pragma once
// The press state of one raw control of a gamepad, with the value the device
// last reported for it (as reported: neither flipped nor dead-zoned). Its id
// is the control's raw id, or the raw id a stick presses for a direction.
#include "brindlekit/input/BkInput.h"

namespace brindlekit {

class BkGamepadButton : public BkInput {
 public:
  explicit BkGamepadButton(int32_t id) : BkInput(id) {}

  double value = 0;
  // The device control's press count as last read (a tap between two reads
  // moves it with the value back at rest).
  uint32_t devicePresses = 0;
};

}  // namespace brindlekit
