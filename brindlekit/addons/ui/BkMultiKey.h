/*
 * Describes a key test by one key code and optional combo and forbidden lists, which the checks
 * read later.
 */
#pragma once
// A multi-input on the keyboard (BkG.keys): key codes throughout.
#include "brindlekit/addons/ui/BkBaseMultiInput.h"

namespace brindlekit {

class BkMultiKey : public BkBaseMultiInput {
 public:
  explicit BkMultiKey(int32_t input, Inputs combos = std::nullopt, Inputs forbiddens = std::nullopt) {
    // These fields belong to the base class, so the body assigns them; an initializer list could
    // not name them.
    this->input = input;
    this->combos = std::move(combos);
    this->forbiddens = std::move(forbiddens);
  }

  bool checkJustPressed() const override;
  bool checkJustReleased() const override;
  bool checkPressed() const override;
  bool checkCombos(bool value) const override;
  bool checkForbiddens(bool value) const override;
};

}  // namespace brindlekit
