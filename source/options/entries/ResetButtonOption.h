#pragma once
// Options entry: whether the reset key ends the song in a game over.
#include "source/options/ToggleOption.h"

namespace beatwick {

class ResetButtonOption : public ToggleOption {
 public:
  explicit ResetButtonOption(std::string desc) : ToggleOption(std::move(desc), "resetButton") {}

 protected:
  std::string label(bool on) const override { return on ? "Reset Button on" : "Reset Button off"; }
};

}  // namespace beatwick
