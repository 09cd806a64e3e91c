/*
 * Copies frames from decoded samples or pulls them from a Vorbis stream, behind one cursor that
 * counts frames of the sound. A call to start must come before read, since a new reader counts as
 * finished; read then advances the cursor and, for each loop, rewinds it together with the stream.
 */
#include "host/PcmReader.h"

#include <algorithm>
#include <cstring>

#include "host/VorbisStream.h"

namespace host {

PcmReader::PcmReader(rt::Ref<AudioBuffer> buffer) : buffer_(std::move(buffer)) {
  if (buffer_->isStreamed()) stream_ = std::make_unique<VorbisStream>(buffer_->encoded(), buffer_->origin());
}

PcmReader::~PcmReader() = default;

void PcmReader::start(int64_t startFrame, int loops) {
  loopStart_ = std::clamp<int64_t>(startFrame, 0, buffer_->frameCount());
  cursor_ = loopStart_;
  loopsLeft_ = std::max(0, loops);
  finished_ = buffer_->frameCount() == 0;
  if (stream_) stream_->seekFrame(cursor_);
}

int PcmReader::readRaw(int16_t* out, int maxFrames) {
  if (stream_) return stream_->read(out, maxFrames);
  int64_t left = buffer_->frameCount() - cursor_;
  int n = static_cast<int>(std::min<int64_t>(left, maxFrames));
  if (n <= 0) return 0;
  const int channels = buffer_->channels();
  // The cursor counts frames while the samples are interleaved, so frame 100 of a stereo sound
  // begins at sample 200.
  std::memcpy(out, buffer_->samples().data() + cursor_ * channels, sizeof(int16_t) * n * channels);
  return n;
}

int PcmReader::read(int16_t* out, int maxFrames, int64_t& pieceStart) {
  // Two tries: the first may hit the end of the data exactly, then the loop
  // restarts and the second reads from the loop start.
  for (int attempt = 0; attempt < 2 && !finished_; ++attempt) {
    pieceStart = cursor_;
    int n = readRaw(out, maxFrames);
    if (n > 0) {
      cursor_ += n;
      return n;
    }
    // A loop start at the end of the data would replay nothing, so any loops left are given up.
    if (loopsLeft_ == 0 || loopStart_ >= buffer_->frameCount()) {
      finished_ = true;
      break;
    }
    --loopsLeft_;
    cursor_ = loopStart_;
    if (stream_) stream_->seekFrame(cursor_);
  }
  return 0;
}

}  // namespace host
