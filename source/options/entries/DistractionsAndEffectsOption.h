#pragma once
// Options entry: stage distractions and background events.
#include "source/options/ToggleOption.h"

namespace beatwick {

class DistractionsAndEffectsOption : public ToggleOption {
 public:
  explicit DistractionsAndEffectsOption(std::string desc) : ToggleOption(std::move(desc), "distractions") {}

 protected:
  std::string label(bool on) const override { return on ? "Distractions on" : "Distractions off"; }
};

}  // namespace beatwick
