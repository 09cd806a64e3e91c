#pragma once
// Reads sample frames from an AudioBuffer for playback, decoded or streamed
// alike, and takes care of looping: after the end of the data it goes back to
// the loop start until the loops are used up. A piece never spans a loop
// point, so each piece has one well-defined position in the sound.
#include <cstdint>
#include <memory>

#include "host/AudioBuffer.h"

namespace host {

class VorbisStream;

class PcmReader {
 public:
  explicit PcmReader(rt::Ref<AudioBuffer> buffer);
  ~PcmReader();

  // Starts at `startFrame`; after the end, replays from `startFrame`
  // `loops` more times.
  void start(int64_t startFrame, int loops);
  // Writes up to `maxFrames` frames to `out`; `pieceStart` receives the
  // frame of the sound at which they begin. Returns 0 when finished.
  int read(int16_t* out, int maxFrames, int64_t& pieceStart);
  bool finished() const { return finished_; }

 private:
  int readRaw(int16_t* out, int maxFrames);

  rt::Ref<AudioBuffer> buffer_;
  std::unique_ptr<VorbisStream> stream_;
  int64_t cursor_ = 0;
  int64_t loopStart_ = 0;
  int loopsLeft_ = 0;
  bool finished_ = true;
};

}  // namespace host
