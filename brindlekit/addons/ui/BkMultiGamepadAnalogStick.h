#pragma once
// A multi-input on one half-axis of a gamepad stick: pressed while the axis
// is past the dead zone on that side; just pressed in the step its axis
// leaves the dead zone (on that side), just released in the step it comes
// back, whatever the side.
#include <optional>
#include <string>

#include "brindlekit/addons/ui/BkMultiGamepad.h"
#include "brindlekit/addons/ui/StickInput.h"

namespace brindlekit {

class BkMultiGamepadAnalogStick : public BkMultiGamepad {
 public:
  BkMultiGamepadAnalogStick(const rt::Ref<BkGamepad>& gamepad, std::optional<StickInput> stickInput)
      : BkMultiGamepad(gamepad, stickInput ? stickInput->id : 0), sInput(stickInput) {}
  BkMultiGamepadAnalogStick(const rt::Ref<BkGamepad>& gamepad, std::optional<StickInput> stickInput, Inputs combos,
                            Inputs forbiddens = std::nullopt)
      : BkMultiGamepad(gamepad, stickInput ? stickInput->id : 0, std::move(combos), std::move(forbiddens)),
        sInput(stickInput) {}

  std::optional<StickInput> sInput;

  // One of "left_analog_stick_x_minus" … "right_analog_stick_y_plus", in any case.
  static std::optional<StickInput> getStickInput(const std::string& name);

  void destroy() override;
  bool checkJustPressed() const override;
  bool checkJustReleased() const override;
  bool checkPressed() const override;

 private:
  // The stick, or null when there is no gamepad or the record names no stick.
  const BkGamepadAnalogStick* stick() const;
  int32_t axisID(const BkGamepadAnalogStick& stick) const { return sInput->axis == XY::X ? stick.x : stick.y; }
};

}  // namespace brindlekit
