#pragma once
// A multi-input on one gamepad's buttons, in logical gamepad input ids. A
// missing gamepad makes every test false.
#include "brindlekit/addons/ui/BkBaseMultiInput.h"
#include "brindlekit/input/BkInputState.h"
#include "brindlekit/input/gamepad/BkGamepad.h"

namespace brindlekit {

class BkMultiGamepad : public BkBaseMultiInput {
 public:
  // Without combos and forbiddens no empty optional is passed along: the
  // compiler cannot follow one through the moves and warns of its vector.
  BkMultiGamepad(const rt::Ref<BkGamepad>& gamepad, int32_t input) : gamepad(gamepad) { this->input = input; }
  BkMultiGamepad(const rt::Ref<BkGamepad>& gamepad, int32_t input, Inputs combos, Inputs forbiddens = std::nullopt)
      : BkMultiGamepad(gamepad, input) {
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
