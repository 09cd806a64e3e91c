#pragma once
// The loop's wait for its next frame.
//
// A playing sound's clock learns the device's schedule from the moments it
// first sees each of the mixer's steps (see PlaybackClock): a step seen
// late makes the clock's line sit late. Read only in the frames, at 60 fps
// a step that falls in the ~14 ms the loop waits is seen up to that late, and
// the line rests on the few steps that fell just before a frame. So while
// something plays the wait is cut into slices of kSightEveryMs, and the
// playing sounds' positions are read after each: every step is seen within
// about a slice of when it happened, at every frame rate.
//
// The wait ends early on an event (input, a worker's result), which the
// loop takes; the last stretch (kFineWaitMs) is slept in one piece, which
// keeps frame starts within a fraction of a millisecond without spinning.
namespace host {

class FrameWait {
 public:
  static constexpr double kFineWaitMs = 1.5;
  static constexpr int kSightEveryMs = 1;

  // What the wait does, so that it can be driven by hand.
  class Steps {
   public:
    virtual ~Steps() = default;
    virtual double nowMs() = 0;
    // Blocks for up to `ms` (whole milliseconds, at least one); true when an
    // event ended it early.
    virtual bool block(int ms) = 0;
    virtual void sleep(double ms) = 0;
    // Reads the playing sounds' positions; false when nothing plays.
    virtual bool sight() = 0;
  };

  // Waits until `targetMs` on the steps' clock or the first event.
  static void until(double targetMs, Steps& steps);
};

}  // namespace host
