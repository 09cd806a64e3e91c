#pragma once
// Sound data ready to play. Short sounds are decoded whole to 16-bit PCM;
// long ones (music) keep their compressed Ogg data and are decoded while they
// play, one small piece at a time, ahead of each AudioSource that plays them
// (see PieceDecoder).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace host {

// What reading an Ogg Vorbis sound gives, as plain data: made on any thread
// (a song's tracks are read ahead on a worker), turned into an AudioBuffer on
// the main thread without opening the data again.
struct DecodedAudio {
  int channels = 0;
  int sampleRate = 0;
  int64_t frameCount = 0;
  std::string title;
  std::string artist;
  std::vector<int16_t> samples;                      // empty when streamed
  std::shared_ptr<const std::vector<uint8_t>> encoded;  // null unless streamed
};

class AudioBuffer : public rt::Object {
 public:
  // How a sound's data is kept: decoded whole, kept compressed and decoded as
  // it plays, or streamed only when longer than kStreamLongerThanMs.
  enum class Keeping { Whole, Streamed, ByLength };

  // Sounds longer than this are streamed even when listed as effects: a
  // song decoded whole would hold tens of megabytes.
  static constexpr double kStreamLongerThanMs = 10000;
  // Memory reserved up front from a header's length claim at most (ten
  // minutes at 48 kHz); longer sounds grow as they decode.
  static constexpr int64_t kMaxReservedFrames = int64_t(48000) * 600;

  // Decodes (or, with `stream`, checks and keeps) Ogg Vorbis data. Throws
  // rt::Error naming `origin` when the data is not Ogg Vorbis.
  static rt::Ref<AudioBuffer> fromOgg(std::vector<uint8_t> bytes, const std::string& origin, bool stream);
  // As fromOgg, streaming only when the sound is longer than
  // kStreamLongerThanMs.
  static rt::Ref<AudioBuffer> fromOggByLength(std::vector<uint8_t> bytes, const std::string& origin);
  // Checks (and, as `keeping` says, decodes) Ogg Vorbis data; safe on any
  // thread. Throws as fromOgg does.
  static DecodedAudio decode(std::vector<uint8_t> bytes, const std::string& origin, Keeping keeping);
  // The buffer of data decode gave.
  static rt::Ref<AudioBuffer> fromDecoded(DecodedAudio decoded, const std::string& origin);
  // Raw interleaved PCM, for sounds made in code.
  static rt::Ref<AudioBuffer> fromPcm(std::vector<int16_t> samples, int channels, int sampleRate);

  AudioBuffer() = default;

  bool isStreamed() const { return encoded_ != nullptr; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  int64_t frameCount() const { return frameCount_; }
  double lengthMs() const { return sampleRate_ ? frameCount_ * 1000.0 / sampleRate_ : 0; }
  const std::string& origin() const { return origin_; }
  const std::string& title() const { return title_; }
  const std::string& artist() const { return artist_; }

  // Decoded samples (empty when streamed).
  const std::vector<int16_t>& samples() const { return samples_; }
  // Compressed data (null unless streamed).
  const std::shared_ptr<const std::vector<uint8_t>>& encoded() const { return encoded_; }

 private:
  std::string origin_;
  std::string title_;
  std::string artist_;
  int channels_ = 0;
  int sampleRate_ = 0;
  int64_t frameCount_ = 0;
  std::vector<int16_t> samples_;
  std::shared_ptr<const std::vector<uint8_t>> encoded_;
};

}  // namespace host
