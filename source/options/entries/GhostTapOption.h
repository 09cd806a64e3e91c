#pragma once
// Options entry: whether a press with no note to hit is forgiven.
#include "source/options/ToggleOption.h"

namespace beatwick {

class GhostTapOption : public ToggleOption {
 public:
  explicit GhostTapOption(std::string desc) : ToggleOption(std::move(desc), "ghost") {}

 protected:
  std::string label(bool on) const override { return on ? "Ghost Tapping" : "No Ghost Tapping"; }
};

}  // namespace beatwick
