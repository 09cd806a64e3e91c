#pragma once
// Options entry: the menus' flashing effects.
#include "source/options/ToggleOption.h"

namespace beatwick {

class FlashingLightsOption : public ToggleOption {
 public:
  explicit FlashingLightsOption(std::string desc) : ToggleOption(std::move(desc), "flashing") {}

 protected:
  std::string label(bool on) const override { return on ? "Flashing Lights on" : "Flashing Lights off"; }
};

}  // namespace beatwick
