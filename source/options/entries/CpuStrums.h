#pragma once
// Options entry: whether the opponent's receptors light up on its notes.
#include "source/options/ToggleOption.h"

namespace beatwick {

class CpuStrums : public ToggleOption {
 public:
  explicit CpuStrums(std::string desc) : ToggleOption(std::move(desc), "cpuStrums") {}

 protected:
  std::string label(bool on) const override { return on ? "Light CPU Strums" : "CPU Strums stay static"; }
};

}  // namespace beatwick
