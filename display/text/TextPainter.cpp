#include "display/text/TextPainter.h"

namespace display {

TextPainter& TextPainter::instance() {
  static TextPainter painter;
  return painter;
}

TextPainter::TextPainter() : thread_([this] { workLoop(); }) {}

TextPainter::~TextPainter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void TextPainter::run(PaintJob& job) {
  try {
    job.failed_ = false;
    job.paint();
  } catch (...) {
    job.failed_ = true;  // out of memory for a bitmap: the owner keeps its old pixels
  }
  job.inFlight_.store(false, std::memory_order_release);
}

void TextPainter::submit(std::shared_ptr<PaintJob> job) {
  if (!job) return;
  job->inFlight_.store(true, std::memory_order_relaxed);
  {
    std::lock_guard lock(mutex_);
    if (count_ < queue_.size()) {
      queue_[(first_ + count_) % queue_.size()] = std::move(job);
      ++count_;
    }
  }
  if (job) {
    run(*job);  // the queue was full
    return;
  }
  wake_.notify_one();
}

void TextPainter::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return count_ == 0 && !painting_; });
}

void TextPainter::workLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || count_ > 0; });
    if (count_ == 0) return;  // stopping, with nothing left to paint
    std::shared_ptr<PaintJob> job = std::move(queue_[first_]);
    first_ = (first_ + 1) % queue_.size();
    --count_;
    painting_ = true;
    lock.unlock();
    run(*job);
    job.reset();  // the last owner may be this thread
    lock.lock();
    painting_ = false;
    if (count_ == 0) idle_.notify_all();
  }
}

}  // namespace display
