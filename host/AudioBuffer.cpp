/*
 * Builds audio buffers from Ogg Vorbis bytes or raw PCM. `decode` yields plain data, either all
 * samples or the encoded bytes kept for streaming, and `fromDecoded` moves that into an
 * AudioBuffer. The two Ogg factories differ only in how they choose between these forms.
 */
#include "host/AudioBuffer.h"

#include <algorithm>

#include "host/VorbisStream.h"
#include "runtime/Error.h"

namespace host {

rt::Ref<AudioBuffer> AudioBuffer::fromOgg(std::vector<uint8_t> bytes, const std::string& origin, bool stream) {
  return fromDecoded(decode(std::move(bytes), origin, stream ? Keeping::Streamed : Keeping::Whole), origin);
}

rt::Ref<AudioBuffer> AudioBuffer::fromOggByLength(std::vector<uint8_t> bytes, const std::string& origin) {
  return fromDecoded(decode(std::move(bytes), origin, Keeping::ByLength), origin);
}

DecodedAudio AudioBuffer::decode(std::vector<uint8_t> bytes, const std::string& origin, Keeping keeping) {
  // The bytes are shared between the decoder and a streamed result, so keeping them needs no
  // second copy.
  auto data = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  VorbisStream decoder(data, origin);
  DecodedAudio decoded;
  decoded.channels = decoder.channels();
  decoded.sampleRate = decoder.sampleRate();
  decoded.frameCount = decoder.frameCount();
  decoded.title = decoder.comment("TITLE");
  decoded.artist = decoder.comment("ARTIST");
  // The stream's header tells the length, so one opening of the data serves
  // both the choice and the decode.
  const bool stream = keeping == Keeping::Streamed ||
                      (keeping == Keeping::ByLength && decoded.frameCount * 1000.0 / decoded.sampleRate > kStreamLongerThanMs);
  // By length, 441000 frames at 44100 Hz make 10000 ms, and a sound exactly at the limit is still
  // decoded whole. A streamed result has no samples and keeps the header's frame count.
  if (stream) {
    decoded.encoded = std::move(data);
    return decoded;
  }
  // The header's length is only a hint: damaged data may claim far more (or
  // less) than it holds, so memory grows with what actually decodes.
  constexpr int kChunkFrames = 1 << 16;
  const int channels = decoder.channels();
  std::vector<int16_t>& samples = decoded.samples;
  samples.reserve(static_cast<size_t>(std::min<int64_t>(decoder.frameCount(), kMaxReservedFrames)) * channels);
  int64_t done = 0;
  for (;;) {
    // Makes room for a full chunk after the frames done so far; for stereo that is 65536 * 2 =
    // 131072 samples. The write position is worked out again each round because resizing may move
    // the storage.
    samples.resize(static_cast<size_t>(done + kChunkFrames) * channels);
    int n = decoder.read(samples.data() + done * channels, kChunkFrames);
    // An end or an error both stop here, and what was decoded before is kept.
    if (n <= 0) break;
    done += n;
  }
  // The count of decoded frames replaces the header's, and the unused tail of the last chunk is
  // cut off so that both agree.
  decoded.frameCount = done;
  samples.resize(static_cast<size_t>(done) * channels);
  return decoded;
}

rt::Ref<AudioBuffer> AudioBuffer::fromDecoded(DecodedAudio decoded, const std::string& origin) {
  auto buffer = rt::make<AudioBuffer>();
  buffer->origin_ = origin;
  buffer->channels_ = decoded.channels;
  buffer->sampleRate_ = decoded.sampleRate;
  buffer->frameCount_ = decoded.frameCount;
  buffer->title_ = std::move(decoded.title);
  buffer->artist_ = std::move(decoded.artist);
  buffer->samples_ = std::move(decoded.samples);
  buffer->encoded_ = std::move(decoded.encoded);
  return buffer;
}

rt::Ref<AudioBuffer> AudioBuffer::fromPcm(std::vector<int16_t> samples, int channels, int sampleRate) {
  if (channels < 1 || channels > 2 || sampleRate <= 0) throw rt::Error("Bad PCM format");
  auto buffer = rt::make<AudioBuffer>();
  buffer->origin_ = "pcm";
  buffer->channels_ = channels;
  buffer->sampleRate_ = sampleRate;
  // Integer division drops an incomplete last frame: 7 stereo samples give 3 frames, and the
  // resize below trims them to 6. The size must be read before the samples are moved away.
  buffer->frameCount_ = static_cast<int64_t>(samples.size()) / channels;
  buffer->samples_ = std::move(samples);
  buffer->samples_.resize(static_cast<size_t>(buffer->frameCount_) * channels);
  return buffer;
}

}  // namespace host
