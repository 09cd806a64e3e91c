#pragma once
// Options entry: whether the score line shows accuracy information.
#include "source/options/ToggleOption.h"

namespace beatwick {

class AccuracyOption : public ToggleOption {
 public:
  explicit AccuracyOption(std::string desc) : ToggleOption(std::move(desc), "accuracyDisplay") {}

 protected:
  std::string label(bool on) const override { return on ? "Accuracy on" : "Accuracy off"; }
};

}  // namespace beatwick
