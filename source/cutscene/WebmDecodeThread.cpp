#include "source/cutscene/WebmDecodeThread.h"

namespace beatwick {

WebmDecodeThread::WebmDecodeThread(std::unique_ptr<WebmDecoder> decoder, int capacity)
    : decoder_(std::move(decoder)), ring_(std::max(capacity, 2)) {
  const size_t size = static_cast<size_t>(decoder_->width()) * decoder_->height();
  for (Picture& picture : ring_) picture.argb.assign(size, 0);
  thread_ = std::thread([this] { run(); });
}

WebmDecodeThread::~WebmDecodeThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

const WebmDecodeThread::Picture* WebmDecodeThread::front() {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_ > 0 ? &ring_[head_] : nullptr;
}

void WebmDecodeThread::pop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ == 0) return;
    head_ = (head_ + 1) % static_cast<int>(ring_.size());
    --count_;
  }
  wake_.notify_all();
}

void WebmDecodeThread::rewind() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++generation_;
    count_ = 0;
  }
  wake_.notify_all();
}

int WebmDecodeThread::ready() {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}

void WebmDecodeThread::run() {
  uint64_t decoding = 0;  // the generation the decoder is positioned for
  int32_t index = 0;
  bool ended = false;
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    // Sleep while the ring is full or the video has ended, unless asked to
    // rewind or quit.
    wake_.wait(lock, [&] {
      return quit_ || decoding != generation_ || (!ended && count_ < static_cast<int>(ring_.size()));
    });
    if (quit_) return;
    if (decoding != generation_) {
      decoding = generation_;
      lock.unlock();
      decoder_->rewind();
      lock.lock();
      index = 0;
      ended = false;
      continue;
    }
    // The slot after the last published one belongs to this thread until it
    // is published: the player reads only published slots.
    Picture& slot = ring_[(head_ + count_) % ring_.size()];
    const uint64_t generation = generation_;
    lock.unlock();
    const bool decoded = decoder_->next(slot.argb.data());
    lock.lock();
    if (generation != generation_) continue;  // rewound meanwhile: throw it away
    slot.index = index++;
    slot.end = !decoded;
    ended = !decoded;
    ++count_;
  }
}

}  // namespace beatwick
