#pragma once
// Decodes a video ahead of its player on a thread of its own, into a small
// ring of picture buffers made once. The player (main thread) takes pictures
// from the front in order; a rewind drops what was decoded and starts again
// from the first picture. Only plain buffers cross between the threads.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "source/cutscene/WebmDecoder.h"

namespace beatwick {

class WebmDecodeThread {
 public:
  struct Picture {
    std::vector<uint32_t> argb;
    int32_t index = 0;  // 0 for the first picture after a rewind
    bool end = false;   // no picture: the video ended before this index
  };

  WebmDecodeThread(std::unique_ptr<WebmDecoder> decoder, int capacity = 6);
  // Stops decoding and waits for the thread.
  ~WebmDecodeThread();
  WebmDecodeThread(const WebmDecodeThread&) = delete;
  WebmDecodeThread& operator=(const WebmDecodeThread&) = delete;

  const WebmDecoder& decoder() const { return *decoder_; }

  // The oldest decoded picture (or the end mark), null while none is ready.
  const Picture* front();
  // Lets go of the front picture so its buffer can take a new one.
  void pop();
  // Drops every decoded picture and decodes again from the first one.
  void rewind();
  // Pictures (and the end mark) decoded and not yet taken.
  int ready();

 private:
  void run();

  std::unique_ptr<WebmDecoder> decoder_;
  std::vector<Picture> ring_;
  std::mutex mutex_;
  std::condition_variable wake_;
  int head_ = 0;
  int count_ = 0;
  // Bumped by each rewind; a picture decoded for an older one is thrown away.
  uint64_t generation_ = 0;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace beatwick
