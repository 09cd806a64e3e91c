#pragma once
// One playback of an AudioBuffer through an OpenAL source.
//
// Every source streams: the buffer's frames (decoded or decoded on the fly)
// go through a small ring of OpenAL buffers that `update` refills, which gives
// gapless loops from any start position and keeps long tracks out of memory.
// The pieces come from a PieceDecoder, which decodes a streamed sound ahead
// on a thread of its own: the per-frame update only hands ready pieces to
// OpenAL. The ring and the decoder's pieces are made with the source, so the
// per-frame update allocates nothing.
//
// `positionMs` is the position being heard: the source's offset minus the
// output latency reported by the source-latency extension, smoothed by a
// PlaybackClock so that it moves with the wall clock between the mixer's
// steps; until the start is heard it lies before the start, by the latency.
// `devicePositionMs` is the same position as the device reports it
// (a staircase, one step per mix) and `mixPositionMs` the offset the mixer
// has reached, which is where another source started now is first mixed:
// two sources of one device compare like with like through these.
//
// When no audio output can be used (no device, or the device refuses a
// source) the playback runs silently on the application's clock: its
// position moves, it loops and it completes exactly as a heard one would.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/AudioBuffer.h"
#include "host/PieceDecoder.h"
#include "host/PlaybackClock.h"
#include "host/SilentPlayback.h"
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
  // the end. Without an audio output the playback is silent (see above).
  void play(double startMs, int loops);
  bool isSilent() const { return silent_; }
  void stop();
  bool isPlaying() const { return playing_; }

  double positionMs() const;
  // The heard position as the device reports it, unsmoothed; before the
  // start is heard it lies before the start by the latency still to pass.
  double devicePositionMs() const;
  // The position the mixer has reached (the heard one plus the latency).
  double mixPositionMs() const;
  // How far this playback is ahead of `other` (ms, negative: behind), as the
  // device hears both or as its mixer has them. The two are read together:
  // a mix that falls between the reads is read again.
  double heardAheadOfMs(const AudioSource& other) const;
  double mixedAheadOfMs(const AudioSource& other) const;
  // Moves this playback to where `leader` is mixed, within the pieces it has
  // queued, so that from the next mix on the two are mixed, and heard,
  // together. A playback started beside another is behind it by the time
  // its opening pieces took to decode; this takes that back without a
  // restart. False when either plays silently or is not playing, or when
  // the leader's position lies outside this playback's queue.
  bool moveBeside(const AudioSource& leader);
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

  bool playOnDevice(double startMs, int loops);
  void playSilently(double startMs, int loops);
  // Hands decoded pieces to free OpenAL buffers while both are there.
  void queueReadyPieces();
  void queuePiece(unsigned alBuffer, PieceDecoder::Piece& decoded);
  void refill();
  void finish();
  void releaseAl();
  // The position now per the device: the queue offset, moved back by the
  // output latency when `heard`, mapped through the queued and recently
  // played pieces.
  // `mixClockNs`, when given, receives the device clock of the mix the
  // position came from (0 when unknown).
  double queuePositionMs(bool heard, int64_t* mixClockNs = nullptr) const;
  // The device clock of the mix that brought the source to `offset` (the
  // source-latency query's), or 0.
  int64_t mixClockOf(int64_t offset) const;
  double mappedPositionMs(double frames) const;
  double aheadOfMs(const AudioSource& other, double (AudioSource::*read)() const) const;
  bool playsOnDevice() const { return playing_ && !silent_ && source_ != 0 && queuedCount_ > 0; }
  void applyPan();

  rt::Ref<AudioBuffer> buffer_;
  PieceDecoder decoder_;
  unsigned source_ = 0;
  std::array<unsigned, kRingSize> alBuffers_{};
  // Buffers of the ring not in the OpenAL queue (when the decoder is behind).
  std::array<unsigned, kRingSize> freeBuffers_{};
  int freeCount_ = 0;
  std::array<Piece, kRingSize> pieces_{};
  int queuedCount_ = 0;  // pieces in the OpenAL queue, oldest at pieceHead_
  int pieceHead_ = 0;
  // Pieces taken off the queue, newest first: the latency may reach back
  // into them.
  std::array<Piece, 2> retired_{};
  int retiredCount_ = 0;
  double startMs_ = 0;
  bool playing_ = false;
  double volume_ = 1;
  double pan_ = 0;
  double endMs_ = 0;

  mutable PlaybackClock clock_;
  bool silent_ = false;
  SilentPlayback silentPlayback_;
};

}  // namespace host
