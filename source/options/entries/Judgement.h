#pragma once
// Options entry "Safe Frames": the size of the timing windows ("frames",
// 1 to 20), applied to the music clock at once; its value line shows the
// resulting windows in milliseconds.
#include "source/options/Option.h"

namespace beatwick {

class Judgement : public Option {
 public:
  explicit Judgement(std::string desc);
  bool press() override { return true; }
  std::string updateDisplay() override { return "Safe Frames"; }
  std::string getValue() override;
  // False, changing nothing, at the end of the range.
  bool left() override;
  bool right() override;

 private:
  static bool step(int delta);
};

}  // namespace beatwick
