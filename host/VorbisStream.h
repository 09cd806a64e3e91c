#pragma once
// Incremental Ogg Vorbis decoding from bytes held in memory, to interleaved
// 16-bit PCM. Used both to decode short sounds whole and to stream long
// tracks a piece at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

class VorbisStream {
 public:
  // Sample rates a stream may have; others are damaged headers.
  static constexpr long kMinRate = 1000;
  static constexpr long kMaxRate = 768000;

  // Throws rt::Error naming `origin` when the data is not Ogg Vorbis, has
  // other than one or two channels, a rate outside the bounds above or a
  // setup header the decoder cannot build its tables from.
  VorbisStream(std::shared_ptr<const std::vector<uint8_t>> bytes, const std::string& origin);
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Length in sample frames (one sample per channel).
  int64_t frameCount() const { return frameCount_; }

  // Decodes up to `frames` frames into `out` (room for frames × channels);
  // returns the frames written, 0 at the end of the data or once the data
  // turned out to be damaged beyond a skippable page.
  int read(int16_t* out, int frames);
  // Moves to sample frame `frame` (clamped to the data).
  void seekFrame(int64_t frame);

  // Comment fields such as "TITLE" and "ARTIST" ("" when absent).
  std::string comment(const std::string& key) const;

  // The decoder and its read cursor (defined with the decoding code).
  struct Reader;

 private:
  void readFormat(const std::string& origin);
  void prepareDecoder(const std::string& origin);

  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  std::unique_ptr<Reader> reader_;
  int channels_ = 0;
  int sampleRate_ = 0;
  int64_t frameCount_ = 0;
  bool failed_ = false;
};

}  // namespace host
