#pragma once
// Options entry: the note scroll speed, "scrollSpeed", stepped by 0.1 within
// 1 to 4 (1 means the chart's own speed).
#include "source/options/Option.h"

namespace beatwick {

class ScrollSpeedOption : public Option {
 public:
  static constexpr double MIN = 1;
  static constexpr double MAX = 4;
  static constexpr double STEP = 0.1;

  explicit ScrollSpeedOption(std::string desc);
  bool press() override { return false; }
  std::string updateDisplay() override { return "Scroll Speed"; }
  std::string getValue() override;
  bool left() override;
  bool right() override;

 private:
  static void store(double value);
};

}  // namespace beatwick
