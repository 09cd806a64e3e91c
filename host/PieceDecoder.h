#pragma once
// The pieces of PCM a playback queues, decoded ahead of it.
//
// A playback takes its pieces in order (`front`, then `pop`). For a streamed
// sound (music, voices) a thread of the decoder's own keeps up to kAhead
// pieces decoded ahead, so the frame that queues a piece never waits for the
// Vorbis decoder. A sound decoded whole is copied a piece at a time on the
// caller's thread when a piece is asked for: a copy costs less than waking a
// thread (and one slot does).
//
// For a streamed sound `start` decodes the first kAhead pieces on the caller,
// so a playback has its opening pieces at once, exactly as it would without
// the thread; only the pieces after them come from the thread.
//
// Threads: the owner calls every member from one thread. The decoding thread
// touches only the reader and the one slot it fills, which is not among the
// slots handed over; the hand-over (which slots hold pieces, whether the end
// was reached) is guarded by the mutex. The reader's reference to the buffer
// is made and dropped on the owner's thread (reference counts are not
// atomic); the thread only reads through it.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "host/AudioBuffer.h"
#include "host/PcmReader.h"

namespace host {

class PieceDecoder {
 public:
  static constexpr int kAhead = 4;

  struct Piece {
    int64_t startFrame = 0;  // the frame of the sound the piece begins at
    int frames = 0;
    std::vector<int16_t> samples;  // interleaved; frames × channels are used
  };

  PieceDecoder(rt::Ref<AudioBuffer> buffer, int pieceFrames);
  ~PieceDecoder();
  PieceDecoder(const PieceDecoder&) = delete;
  PieceDecoder& operator=(const PieceDecoder&) = delete;

  // Starts over at `startFrame` with `loops` more replays from there (see
  // PcmReader); pieces of an earlier start are dropped.
  void start(int64_t startFrame, int loops);
  // Stops decoding ahead; returns once the thread is idle.
  void halt();

  // The oldest piece not yet taken, or null when none is ready (the thread
  // is behind, or the end was reached). The caller may change its samples
  // until `pop`.
  Piece* front();
  // Hands the front piece back to be filled again.
  void pop();
  // Every piece has been taken and no more will come.
  bool finished();

  bool decodesOnThread() const { return threaded_; }

 private:
  void decodeLoop();
  // Fills the slot after the ready ones from the reader; false at the end.
  bool decodeNext(Piece& slot);

  rt::Ref<AudioBuffer> buffer_;
  PcmReader reader_;
  const int pieceFrames_;
  const bool threaded_;
  std::array<Piece, kAhead> slots_;

  std::mutex mutex_;
  std::condition_variable wake_;  // the thread waits for room, a start or the end of the decoder
  std::condition_variable idle_;  // halt waits for the piece in progress
  int head_ = 0;                  // the oldest ready slot
  int ready_ = 0;                 // slots decoded and not yet taken
  bool ended_ = true;             // the reader has nothing more
  bool running_ = false;          // the thread may decode
  bool busy_ = false;             // the thread is decoding a piece
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace host
