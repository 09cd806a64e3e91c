#pragma once
// Options entry: the frame-rate cap, "fpsCap", stepped by 10 within the
// range start-up accepts (so a cap set here survives the next start). Going
// below the bottom jumps to the display's refresh rate.
#include <functional>

#include "source/options/Option.h"

namespace beatwick {

class FPSCapOption : public Option {
 public:
  static constexpr double STEP = 10;
  // Used when the display reports no refresh rate.
  static constexpr int FALLBACK_REFRESH_RATE = 60;

  explicit FPSCapOption(std::string desc);
  bool press() override { return false; }
  std::string updateDisplay() override { return "FPS Cap"; }
  std::string getValue() override;
  bool left() override;
  bool right() override;

  // The refresh rate of the display showing the game; tests replace it.
  static std::function<int()> refreshRate;
  static int windowRefreshRate();

 private:
  static void apply(double cap);
};

}  // namespace beatwick
