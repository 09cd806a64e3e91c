#pragma once
// Options entry: leaves for the replay browser.
#include "source/options/Option.h"

namespace beatwick {

class ReplayOption : public Option {
 public:
  explicit ReplayOption(std::string desc) { description = std::move(desc); }
  bool press() override;
  std::string updateDisplay() override { return "Load replays"; }
};

}  // namespace beatwick
