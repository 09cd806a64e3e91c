#pragma once
// A WebM file to be played: a file-system path (not an asset id) whose file
// opened as a video. Making one opens the file, so a missing or unreadable
// video is reported at once with an rt::Error naming it.
#include <memory>
#include <string>

#include "runtime/Object.h"
#include "source/cutscene/WebmDecoder.h"

namespace beatwick {

class WebmIoFile : public rt::Object {
 public:
  explicit WebmIoFile(const std::string& path);

  const std::string& path() const { return path_; }
  // Hands the opened decoder to the player; null once taken.
  std::unique_ptr<WebmDecoder> takeDecoder() { return std::move(decoder_); }

 private:
  std::string path_;
  std::unique_ptr<WebmDecoder> decoder_;
};

}  // namespace beatwick
