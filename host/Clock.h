#pragma once
// Milliseconds since the clock was made, from a high-resolution monotonic
// source, or, for a manual clock, exactly what the owner advanced it by (so
// tests that drive frames by hand see the times they asked for).
#include <chrono>

namespace host {

class Clock {
 public:
  explicit Clock(bool manual = false);

  bool isManual() const { return manual_; }
  double nowMs() const;
  // Moves a manual clock forward; ignored by a real one.
  void advance(double ms);

 private:
  bool manual_;
  std::chrono::steady_clock::time_point start_;
  double manualMs_ = 0;
};

}  // namespace host
