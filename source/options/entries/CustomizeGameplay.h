#pragma once
// Options entry: leaves for the screen on which the player places the
// rating pop-up.
#include "source/options/Option.h"

namespace beatwick {

class CustomizeGameplay : public Option {
 public:
  explicit CustomizeGameplay(std::string desc) { description = std::move(desc); }
  bool press() override;
  std::string updateDisplay() override { return "Customize Gameplay"; }
};

}  // namespace beatwick
