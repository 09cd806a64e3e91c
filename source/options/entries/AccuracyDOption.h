#pragma once
// Options entry: how accuracy is counted, "accuracyMod" 0 (a fixed amount per
// rating, "Accurate") or 1 (by the hit's timing, "Complex").
#include "source/options/Option.h"

namespace beatwick {

class AccuracyDOption : public Option {
 public:
  explicit AccuracyDOption(std::string desc) { description = std::move(desc); }
  bool press() override;
  std::string updateDisplay() override;
};

}  // namespace beatwick
