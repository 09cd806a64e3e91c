#pragma once
// Reads the pictures of a WebM file with the FFmpeg libraries, one after the
// other, as straight ARGB pixels. Opening reads the headers at once, so a
// missing or unreadable file is reported to whoever opens it; after that the
// decoder is used from one thread at a time (the player's decoding thread).
// Decoding a picture reuses the same buffers: it allocates nothing.
#include <cstdint>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace beatwick {

class WebmDecoder {
 public:
  // Throws rt::Error naming the file when it cannot be opened or holds no
  // video stream the libraries can decode.
  explicit WebmDecoder(const std::string& path);
  ~WebmDecoder();
  WebmDecoder(const WebmDecoder&) = delete;
  WebmDecoder& operator=(const WebmDecoder&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Pictures per second (the stream's own rate; 24 when it names none).
  double frameRate() const { return frameRate_; }
  const std::string& path() const { return path_; }

  // Decodes the next picture into `argb` (width × height pixels, rows top
  // first); false at the end of the video or on a damaged packet stream.
  bool next(uint32_t* argb);
  // Back to the first picture.
  void rewind();

 private:
  void open();
  void close();
  bool receive(uint32_t* argb);

  std::string path_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int stream_ = -1;
  int width_ = 0;
  int height_ = 0;
  double frameRate_ = 24;
  bool draining_ = false;
};

}  // namespace beatwick
