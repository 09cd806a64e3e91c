#include "brindlekit/animation/BkAnimation.h"

#include <cmath>

#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/animation/BkAnimationRandom.h"

namespace brindlekit {

BkAnimation::BkAnimation(BkAnimationController* parent, std::optional<std::string> name,
                         FrameList frames, double frameRate, bool looped, bool flipX, bool flipY)
    : BkBaseAnimation(parent, std::move(name)),
      looped(looped),
      flipX(flipX),
      flipY(flipY),
      frames(std::move(frames)) {
  set_frameRate(frameRate);
}

double BkAnimation::set_frameRate(double value) {
  delay = 0;
  frameRate_ = value;
  if (value > 0) delay = 1 / value;
  return value;
}

int32_t BkAnimation::indexShownAt(int32_t position) const {
  if (position < 0 || position >= get_numFrames()) return 0;
  return (*frames)[static_cast<size_t>(position)];
}

int32_t BkAnimation::set_curFrame(int32_t frame) {
  const int32_t max = get_numFrames() - 1;
  const bool wasFinished = finished;
  // The position counted in playing direction; 64 bits so that max - frame cannot overflow.
  const int64_t ahead = reversed ? int64_t{max} - frame : int64_t{frame};
  if (ahead < 0) {
    curFrame_ = BkAnimationRandom::between(0, max);
  } else if (!looped && ahead > max) {
    finished = true;
    curFrame_ = reversed ? 0 : max;
  } else {
    curFrame_ = frame;
  }
  set_curIndex(indexShownAt(curFrame_));
  // Only the move that ends the animation reports it: moving an animation that was
  // already stopped or ended is not a new end.
  if (finished && !wasFinished) fireFinishCallback();
  return frame;
}

void BkAnimation::play(bool force, bool reversed, int32_t frame) {
  paused = false;
  if (!force && !finished && reversed == this->reversed) return;

  this->reversed = reversed;
  _frameTimer = 0;
  // Without a positive rate there is nothing to play through: the animation ends at once.
  finished = delay == 0;
  const int32_t max = get_numFrames() - 1;
  if (frame < 0) {
    set_curFrame(BkAnimationRandom::between(0, max));
  } else {
    if (frame > max) frame = max;
    set_curFrame(reversed ? max - frame : frame);
  }
  if (finished) fireFinishCallback();
}

void BkAnimation::restart() { play(true, reversed, 0); }

void BkAnimation::stop() {
  finished = true;
  paused = true;
}

void BkAnimation::pause() { paused = true; }

void BkAnimation::resume() { paused = false; }

void BkAnimation::reset() {
  stop();
  set_curFrame(reversed ? get_numFrames() - 1 : 0);
}

void BkAnimation::finish() {
  const bool wasFinished = finished;
  stop();
  set_curFrame(reversed ? 0 : get_numFrames() - 1);
  if (!wasFinished) fireFinishCallback();
}

void BkAnimation::reverse() {
  const bool wasFinished = finished;
  reversed = !reversed;
  if (wasFinished) play(false, reversed, 0);
}

int32_t BkAnimation::nextPosition() const {
  const int32_t last = get_numFrames() - 1;
  if (reversed) return looped && curFrame_ <= 0 ? last : curFrame_ - 1;
  // A looping position set beyond the end wraps too, instead of counting up forever.
  return looped && curFrame_ >= last ? 0 : curFrame_ + 1;
}

void BkAnimation::skipWholeLoops() {
  // A looping animation comes back to the same frame after every whole loop, so loops
  // beyond the first are dropped: a huge step or rate cannot keep the catch-up running.
  const double loop = delay * get_numFrames();
  if (!looped || !(loop > 0) || !(_frameTimer > 2 * loop)) return;
  _frameTimer = loop + std::fmod(_frameTimer - loop, loop);
}

void BkAnimation::update(double elapsed) {
  if (delay == 0 || finished || paused) return;
  // An infinite step would never be used up and NaN would stop the clock for good.
  if (!std::isfinite(elapsed)) return;
  _frameTimer += elapsed;
  skipWholeLoops();
  // A callback may stop, replay or destroy this animation; every pass re-reads its state.
  while (_frameTimer > delay && !finished && !paused && frames && delay > 0) {
    _frameTimer -= delay;
    set_curFrame(nextPosition());
  }
}

void BkAnimation::destroy() {
  frames.reset();
  name.reset();
  BkBaseAnimation::destroy();
}

rt::Ref<BkBaseAnimation> BkAnimation::clone(BkAnimationController* newParent) {
  return rt::make<BkAnimation>(newParent, name, frames, frameRate_, looped, flipX, flipY);
}

void BkAnimation::fireFinishCallback() {
  if (parent != nullptr && name) parent->fireFinishCallback(*name);
}

}  // namespace brindlekit
