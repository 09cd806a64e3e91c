#pragma once
// A text field that counts the frames rendered in the trailing second and
// shows "FPS: <count>". It counts on every enter-frame while it is on a
// stage, visible or not.
#include <cstdint>
#include <array>

#include "display/text/TextField.h"

namespace display {

class FPS : public TextField {
 public:
  explicit FPS(double x = 10, double y = 10, uint32_t color = 0x000000);
  ~FPS() override;

  int currentFPS() const { return currentFPS_; }
  uint32_t textColor() const { return textColor_; }
  void setTextColor(uint32_t color);

  // One rendered frame at `nowMs` (the enter-frame listener passes the clock).
  void countFrame(double nowMs);

 private:
  // Frame times of the trailing second in a ring (the stage runs at most
  // 1000 frames per second), so counting never allocates.
  std::array<double, 1024> times_{};
  size_t first_ = 0;
  size_t count_ = 0;
  int currentFPS_ = 0;
  int previousCount_ = 0;
  uint32_t textColor_;
  ListenerId enterFrame_ = 0;
};

}  // namespace display
