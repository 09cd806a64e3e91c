#include "host/PieceDecoder.h"

namespace host {

PieceDecoder::PieceDecoder(rt::Ref<AudioBuffer> buffer, int pieceFrames)
    : buffer_(std::move(buffer)), reader_(buffer_), pieceFrames_(pieceFrames), threaded_(buffer_->isStreamed()) {
  // Copied on demand, a piece is queued before the next is copied: one slot does.
  const int slots = threaded_ ? kAhead : 1;
  for (int i = 0; i < slots; ++i) slots_[i].samples.resize(static_cast<size_t>(pieceFrames_) * buffer_->channels());
}

PieceDecoder::~PieceDecoder() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

bool PieceDecoder::decodeNext(Piece& slot) {
  slot.frames = reader_.read(slot.samples.data(), pieceFrames_, slot.startFrame);
  return slot.frames > 0;
}

void PieceDecoder::start(int64_t startFrame, int loops) {
  halt();
  // The thread is idle until running_ is set again: the reader and every
  // slot are this thread's meanwhile.
  reader_.start(startFrame, loops);
  int decoded = 0;
  bool ended = false;
  while (threaded_ && decoded < kAhead && !ended) {
    if (decodeNext(slots_[decoded])) {
      ++decoded;
    } else {
      ended = true;
    }
  }
  {
    std::unique_lock lock(mutex_, std::defer_lock);
    if (threaded_) lock.lock();
    head_ = 0;
    ready_ = decoded;
    ended_ = ended;
    running_ = threaded_;
  }
  if (!threaded_) return;
  if (!thread_.joinable()) thread_ = std::thread([this] { decodeLoop(); });
  wake_.notify_one();
}

void PieceDecoder::halt() {
  if (!threaded_) return;
  std::unique_lock lock(mutex_);
  running_ = false;
  idle_.wait(lock, [this] { return !busy_; });
}

void PieceDecoder::decodeLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || (running_ && !ended_ && ready_ < kAhead); });
    if (quit_) return;
    // The slot after the ready ones: the owner neither reads it nor moves
    // past it until ready_ counts it.
    Piece& slot = slots_[(head_ + ready_) % kAhead];
    busy_ = true;
    lock.unlock();
    const bool decoded = decodeNext(slot);
    lock.lock();
    busy_ = false;
    if (decoded) {
      ++ready_;
    } else {
      ended_ = true;
    }
    idle_.notify_all();
  }
}

PieceDecoder::Piece* PieceDecoder::front() {
  if (!threaded_) {
    // Copied on demand into the one slot: nothing runs ahead.
    if (ready_ == 0 && !ended_) {
      if (decodeNext(slots_[0])) {
        ready_ = 1;
      } else {
        ended_ = true;
      }
    }
    return ready_ > 0 ? &slots_[0] : nullptr;
  }
  std::lock_guard lock(mutex_);
  return ready_ > 0 ? &slots_[head_] : nullptr;
}

void PieceDecoder::pop() {
  if (!threaded_) {
    ready_ = 0;
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (ready_ == 0) return;
    head_ = (head_ + 1) % kAhead;
    --ready_;
  }
  wake_.notify_one();
}

bool PieceDecoder::finished() {
  std::unique_lock lock(mutex_, std::defer_lock);
  if (threaded_) lock.lock();
  return ended_ && ready_ == 0;
}

}  // namespace host
