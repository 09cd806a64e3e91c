#pragma once
// A paint job that holds the text painter's thread until released, so a test
// can tell what is shown while a paint is still in flight.
#include <condition_variable>
#include <memory>
#include <mutex>

#include "display/text/PaintJob.h"
#include "display/text/TextPainter.h"

namespace display::testing {

class HeldPaintJob : public PaintJob {
 public:
  // Hands a new held job to the painter and returns once the painter has
  // taken it up; the painter is busy until release().
  static std::shared_ptr<HeldPaintJob> holdPainter() {
    auto job = std::make_shared<HeldPaintJob>();
    TextPainter::instance().submit(job);
    std::unique_lock lock(job->mutex_);
    job->wake_.wait(lock, [&] { return job->started_; });
    return job;
  }

  void release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    wake_.notify_all();
  }

  int paints = 0;

 protected:
  void paint() override {
    std::unique_lock lock(mutex_);
    started_ = true;
    wake_.notify_all();
    wake_.wait(lock, [this] { return released_; });
    ++paints;
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool started_ = false;
  bool released_ = false;
};

}  // namespace display::testing
