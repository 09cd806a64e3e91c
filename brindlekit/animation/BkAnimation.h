#pragma once
// A named sequence of frame indices played at a frame rate, once or looping, forwards
// or backwards. It only counts time and positions; the controller turns the index it
// shows into the sprite's frame and fires the callbacks.
#include <memory>
#include <vector>

#include "brindlekit/animation/BkBaseAnimation.h"

namespace brindlekit {

class BkAnimation : public BkBaseAnimation {
 public:
  // Held by reference: clones and appends share one list.
  using FrameList = std::shared_ptr<std::vector<int32_t>>;

  BkAnimation(BkAnimationController* parent, std::optional<std::string> name, FrameList frames,
              double frameRate = 0, bool looped = true, bool flipX = false, bool flipY = false);

  double get_frameRate() const { return frameRate_; }
  // A rate that is not positive leaves the animation without a delay: it never advances.
  double set_frameRate(double value);

  int32_t get_curFrame() const { return curFrame_; }
  // Moves to a position in `frames` and shows its frame index (0 for a position outside
  // the list). Past the end of a non-looping animation it stays on the last frame (the
  // first when reversed) and finishes; a negative position in playing direction picks a
  // random one. Returns the argument.
  int32_t set_curFrame(int32_t frame);

  int32_t get_numFrames() const { return frames ? static_cast<int32_t>(frames->size()) : 0; }

  // Restarts, or only unpauses a running animation played again unforced in the same
  // direction. `frame` counts from the last frame when reversed; a negative one is random.
  void play(bool force = false, bool reversed = false, int32_t frame = 0);
  void restart();
  void stop();
  void pause();
  void resume();
  // Stops on the first frame in playing direction.
  void reset();
  // Stops on the last frame in playing direction; a running animation reports its end.
  void finish();
  // Flips the direction; an animation that had ended starts again the other way.
  void reverse();

  void update(double elapsed) override;
  void destroy() override;
  rt::Ref<BkBaseAnimation> clone(BkAnimationController* newParent) override;

  double delay = 0;  // seconds per frame; 0 when the rate is not positive
  bool finished = true;
  bool paused = true;
  bool looped;
  bool reversed = false;
  bool flipX;
  bool flipY;
  FrameList frames;
  double _frameTimer = 0;

 private:
  int32_t indexShownAt(int32_t position) const;
  int32_t nextPosition() const;
  void skipWholeLoops();
  void fireFinishCallback();

  double frameRate_ = 0;
  int32_t curFrame_ = 0;
};

}  // namespace brindlekit
