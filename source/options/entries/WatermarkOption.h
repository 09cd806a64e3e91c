#pragma once
// Options entry: the engine's version texts. The flag screens read
// (Main::watermarks) is the truth; a press flips it and stores it in the save.
#include "source/options/Option.h"

namespace beatwick {

class WatermarkOption : public Option {
 public:
  explicit WatermarkOption(std::string desc) { description = std::move(desc); }
  bool press() override;
  std::string updateDisplay() override;
};

}  // namespace beatwick
