#pragma once
// Pixels made on the text painter's thread (see TextPainter). The owner fills
// in the job's inputs, hands it over, and reads or changes nothing of it until
// `finished()`; the painter thread only runs `paint()`.
#include <atomic>

namespace display {

class PaintJob {
 public:
  virtual ~PaintJob() = default;

  // Whether the job is idle: never handed over, or painted since. Its
  // outputs are then the owner's again.
  bool finished() const { return !inFlight_.load(std::memory_order_acquire); }
  // Whether the last paint threw (its outputs are then not to be shown).
  // Read once finished().
  bool failed() const { return failed_; }

 protected:
  // Runs on the painter thread.
  virtual void paint() = 0;

 private:
  friend class TextPainter;
  std::atomic<bool> inFlight_{false};
  bool failed_ = false;
};

}  // namespace display
