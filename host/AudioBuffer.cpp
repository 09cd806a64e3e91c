#include "host/AudioBuffer.h"

#include "host/VorbisStream.h"
#include "runtime/Error.h"

namespace host {

rt::Ref<AudioBuffer> AudioBuffer::fromOgg(std::vector<uint8_t> bytes, const std::string& origin, bool stream) {
  return fromData(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), origin, stream);
}

rt::Ref<AudioBuffer> AudioBuffer::fromData(std::shared_ptr<const std::vector<uint8_t>> data, const std::string& origin,
                                           bool stream) {
  VorbisStream decoder(data, origin);
  auto buffer = rt::make<AudioBuffer>();
  buffer->origin_ = origin;
  buffer->channels_ = decoder.channels();
  buffer->sampleRate_ = decoder.sampleRate();
  buffer->frameCount_ = decoder.frameCount();
  buffer->title_ = decoder.comment("TITLE");
  buffer->artist_ = decoder.comment("ARTIST");
  if (stream) {
    buffer->encoded_ = std::move(data);
    return buffer;
  }
  // The header's length is only a hint: damaged data may claim far more (or
  // less) than it holds, so memory grows with what actually decodes.
  constexpr int kChunkFrames = 1 << 16;
  const int channels = decoder.channels();
  buffer->samples_.reserve(static_cast<size_t>(std::min<int64_t>(decoder.frameCount(), kMaxReservedFrames)) * channels);
  int64_t done = 0;
  for (;;) {
    buffer->samples_.resize(static_cast<size_t>(done + kChunkFrames) * channels);
    int n = decoder.read(buffer->samples_.data() + done * channels, kChunkFrames);
    if (n <= 0) break;
    done += n;
  }
  buffer->frameCount_ = done;
  buffer->samples_.resize(static_cast<size_t>(done) * channels);
  return buffer;
}

rt::Ref<AudioBuffer> AudioBuffer::fromOggByLength(std::vector<uint8_t> bytes, const std::string& origin) {
  auto data = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  bool isLong = false;
  {
    VorbisStream probe(data, origin);
    isLong = probe.frameCount() * 1000.0 / probe.sampleRate() > kStreamLongerThanMs;
  }
  return fromData(std::move(data), origin, isLong);
}

rt::Ref<AudioBuffer> AudioBuffer::fromPcm(std::vector<int16_t> samples, int channels, int sampleRate) {
  if (channels < 1 || channels > 2 || sampleRate <= 0) throw rt::Error("Bad PCM format");
  auto buffer = rt::make<AudioBuffer>();
  buffer->origin_ = "pcm";
  buffer->channels_ = channels;
  buffer->sampleRate_ = sampleRate;
  buffer->frameCount_ = static_cast<int64_t>(samples.size()) / channels;
  buffer->samples_ = std::move(samples);
  buffer->samples_.resize(static_cast<size_t>(buffer->frameCount_) * channels);
  return buffer;
}

}  // namespace host
