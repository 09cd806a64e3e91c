#pragma once
// Options entry: notes per second in the score line.
#include "source/options/ToggleOption.h"

namespace beatwick {

class NPSDisplayOption : public ToggleOption {
 public:
  explicit NPSDisplayOption(std::string desc) : ToggleOption(std::move(desc), "npsDisplay") {}

 protected:
  std::string label(bool on) const override { return on ? "NPS Display on" : "NPS Display off"; }
};

}  // namespace beatwick
