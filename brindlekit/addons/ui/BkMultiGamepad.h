#pragma once
// A multi-input on one gamepad's buttons, in logical gamepad input ids. A
// missing gamepad makes every test false.
#include "brindlekit/addons/ui/BkBaseMultiInput.h"
#include "brindlekit/input/BkInputState.h"
#include "brindlekit/input/gamepad/BkGamepad.h"

namespace brindlekit {

class BkMultiGamepad : public BkBaseMultiInput {
 public:
  BkMultiGamepad(const rt::Ref<BkGamepad>& gamepad, int32_t input, Inputs combos = std::nullopt,
                 Inputs forbiddens = std::nullopt)
      : gamepad(gamepad) {
    this->input = input;
    this->combos = std::move(combos);
    this->forbiddens = std::move(forbiddens);
  }

  rt::Ref<BkGamepad> gamepad;

  void destroy() override;
  bool checkJustPressed() const override { return checkState(BkInputStates::JUST_PRESSED); }
  bool checkJustReleased() const override { return checkState(BkInputStates::JUST_RELEASED); }
  bool checkPressed() const override { return checkState(BkInputStates::PRESSED); }
  bool checkCombos(bool value) const override;
  bool checkForbiddens(bool value) const override;

 protected:
  bool checkState(BkInputState state) const;
};

}  // namespace brindlekit
