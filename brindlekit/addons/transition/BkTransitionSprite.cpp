/*
 * Runs one tile through its delay, its moving animation and its resting frame. start() only stores
 * the wanted status; update() counts up to the delay and then onTime() applies it through
 * setStatus(). When the "in" or "out" animation ends, onFinishAnim() moves the tile on to full or
 * empty.
 */
#include "brindlekit/addons/transition/BkTransitionSprite.h"

#include <vector>

#include "brindlekit/addons/transition/TransitionGraphics.h"
#include "brindlekit/addons/transition/TransitionStatus.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/BkGraphic.h"

namespace brindlekit {

BkTransitionSprite::BkTransitionSprite(double x, double y, double delay, BkGraphicAsset graphic, int32_t frameWidth,
                                       int32_t frameHeight, int32_t frameRate)
    : BkSprite(x, y),
      _delay(delay),
      tileGraphic_(std::move(graphic)),
      tileWidth_(frameWidth),
      tileHeight_(frameHeight),
      frameRate_(frameRate) {
  if (tileGraphic_.isNull()) {
    tileGraphic_ = BkGraphic::fromClass(TransitionGraphics::GraphicTransTileDiamond());
    tileWidth_ = TransitionGraphics::kTileSize;
    tileHeight_ = TransitionGraphics::kTileSize;
  }
}

void BkTransitionSprite::construct() {
  BkSprite::construct();
  loadGraphic(tileGraphic_, true, tileWidth_, tileHeight_);
  // Held since the constructor for this one load; nothing reads it afterwards.
  tileGraphic_ = {};
  if (graphic) {
    // Shared by every tile of every transition: kept across state switches.
    graphic->persist = true;
    graphic->set_destroyOnNoUse(false);
  }
  // The first and last frames are left to "empty" and "full": with 10 frames "in" plays 1 to 8 and
  // "out" 8 to 1. With two frames or fewer both lists are empty.
  std::vector<int32_t> growing;
  for (int32_t i = 1; i <= numFrames - 2; ++i) growing.push_back(i);
  std::vector<int32_t> shrinking(growing.rbegin(), growing.rend());
  animation->add("empty", std::vector<int32_t>{0}, 0, false);
  animation->add("in", growing, frameRate_, false);
  animation->add("full", std::vector<int32_t>{numFrames - 1}, 0, false);
  animation->add("out", shrinking, frameRate_, false);
  animation->play("full");
  // Set after play(), so the resting "full" animation does not report its end here during
  // construction.
  animation->finishCallback = [this](const std::string& name) { onFinishAnim(name); };
  status = TransitionStatus::FULL;
}

void BkTransitionSprite::start(int32_t newStatus) {
  _newStatus = newStatus;
  _starting = true;
  // Lets onFinishAnim() act once more; it ignores calls after the first finish of a run.
  _finished = false;
  _count = 0;
}

namespace {
const char* animationOf(int32_t status) {
  switch (status) {
    case TransitionStatus::IN:
      return "in";
    case TransitionStatus::OUT:
      return "out";
    case TransitionStatus::EMPTY:
    case TransitionStatus::NONE:
      return "empty";
    case TransitionStatus::FULL:
      return "full";
    default:
      return nullptr;
  }
}
}  // namespace

void BkTransitionSprite::setStatus(int32_t newStatus) {
  // Played before the status is stored: a resting animation ends at once and
  // its finish callback must still see the previous status.
  const char* name = animationOf(newStatus);
  animation->play(name ? std::optional<std::string_view>(name) : std::nullopt);
  animation->finishCallback = [this](const std::string& finished) { onFinishAnim(finished); };
  status = newStatus;
}

void BkTransitionSprite::onFinishAnim(const std::string&) {
  if (_finished) return;
  // Must be set before setStatus(): the resting animation ends at once and calls back in here
  // while status is still IN or OUT, which would otherwise repeat without end.
  _finished = true;
  if (status == TransitionStatus::IN) {
    setStatus(TransitionStatus::FULL);
  } else if (status == TransitionStatus::OUT) {
    setStatus(TransitionStatus::EMPTY);
  }
}

void BkTransitionSprite::onTime() {
  _starting = false;
  _count = 0;
  setStatus(_newStatus);
  _newStatus = TransitionStatus::NONE;
}

void BkTransitionSprite::update(double elapsed) {
  BkSprite::update(elapsed);
  if (!_starting) return;
  _count += elapsed;
  // With a delay of 0.1 and frames of 0.04 s the third update starts the animation, at 0.12. A
  // delay of 0 still waits for the first update() after start().
  if (_count >= _delay) onTime();
}

}  // namespace brindlekit
