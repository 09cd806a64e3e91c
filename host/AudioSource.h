#pragma once
// One playback of an AudioBuffer through an OpenAL source.
//
// Every source streams: the buffer's frames (decoded or decoded on the fly)
// go through a small ring of OpenAL buffers that `update` refills, which gives
// gapless loops from any start position and keeps long tracks out of memory.
// The ring and the PCM scratch space are made when playback starts, so the
// per-frame update allocates nothing.
//
// `positionMs` is the position being heard. The source's offset (minus the
// output latency reported by the source-latency extension) only moves once
// per mixer period (~20 ms), in steps; a position read every frame from it
// would jitter by a whole period. So the position runs on the wall clock from
// the moment playback started and is checked against the device's offset on
// every read: while it stays within one mixer period of it, the wall clock is
// kept; when it leaves that band (device latency, a stall, an underrun, a loop
// back, clock drift) it is set to the device's value and runs on from there.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/AudioBuffer.h"
#include "host/PcmReader.h"
#include "runtime/Object.h"

namespace host {

class AudioSource : public rt::Object {
 public:
  static constexpr int kRingSize = 4;
  static constexpr int kPieceFrames = 4096;

  explicit AudioSource(rt::Ref<AudioBuffer> buffer);
  ~AudioSource() override;

  const rt::Ref<AudioBuffer>& buffer() const { return buffer_; }

  // Starts playing at `startMs`, replaying from there `loops` more times after
  // the end. Returns false when there is no audio device.
  bool play(double startMs, int loops);
  void stop();
  bool isPlaying() const { return playing_; }

  double positionMs() const;
  void setVolume(double volume);
  // -1 = left only, 1 = right only.
  void setPan(double pan);
  double volume() const { return volume_; }
  double pan() const { return pan_; }
  // Peak amplitudes (0..1) of the piece being heard.
  double leftPeak() const;
  double rightPeak() const;

  // Called once when playback reaches its end (not after `stop`).
  std::function<void()> onComplete;

  // Feeds the ring and notices the end; called by the AudioDevice per frame.
  void update();

 private:
  struct Piece {
    int64_t startFrame = 0;
    int frames = 0;
    float leftPeak = 0;
    float rightPeak = 0;
  };

  bool queuePiece(unsigned alBuffer);
  void refill();
  void finish();
  void releaseAl();
  double rawPositionMs(double& latencyMs) const;
  void applyPan();

  rt::Ref<AudioBuffer> buffer_;
  PcmReader reader_;
  unsigned source_ = 0;
  std::array<unsigned, kRingSize> alBuffers_{};
  std::array<Piece, kRingSize> pieces_{};
  int queuedCount_ = 0;  // pieces in the OpenAL queue, oldest at pieceHead_
  int pieceHead_ = 0;
  std::vector<int16_t> scratch_;
  bool playing_ = false;
  double volume_ = 1;
  double pan_ = 0;
  double endMs_ = 0;

  // The wall-clock line the position follows: anchorMs_ at anchorTime_.
  mutable std::chrono::steady_clock::time_point anchorTime_;
  mutable double anchorMs_ = 0;
};

}  // namespace host
