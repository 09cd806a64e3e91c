#pragma once
// One background thread that paints text: a text that changes while it is
// shown (a score line, a counter) hands its picture here and keeps showing
// its previous pixels until the new ones are ready, so the frame that changed
// it does not pay for compositing glyphs and borders. Jobs are painted in the
// order they came. The queue is fixed in size; when it is full, a job is
// painted on the caller's thread instead, so no handed-over job is dropped.
#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

#include "display/text/PaintJob.h"

namespace display {

class TextPainter {
 public:
  static constexpr std::size_t kQueueLength = 64;

  static TextPainter& instance();

  TextPainter();
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Hands the job over (it must be finished()); the painter keeps it alive
  // until it is painted, even when its owner lets go of it first.
  void submit(std::shared_ptr<PaintJob> job);
  // Blocks until every job handed over so far is painted.
  void waitUntilIdle();

 private:
  void workLoop();
  static void run(PaintJob& job);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::array<std::shared_ptr<PaintJob>, kQueueLength> queue_;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  bool painting_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once everything it reads is made
};

}  // namespace display
