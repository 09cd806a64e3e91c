/*
 * Shows where a target sprite has been through a row of sprite copies. Every `delay` updates,
 * record() puts the target's current state at the front of parallel lists cut to the trail's
 * length, and applyTo() gives entry i to copy i, so a recording moves one copy down the row as
 * newer ones arrive. increaseLength() makes the copies and sets their alpha; construct() calls it
 * and has to run before the first update.
 */
#include "brindlekit/addons/effects/BkTrail.h"

#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"

namespace brindlekit {

BkTrail::BkTrail(rt::Ref<BkSprite> targetSprite, BkGraphicAsset graphic, int32_t length, int32_t newDelay,
                 double alpha, double diff)
    : BkSpriteGroup(0, 0, 0),
      target(std::move(targetSprite)),
      delay(newDelay),
      _graphic(std::move(graphic)),
      _transp(alpha),
      _difference(diff),
      length_(length) {}

void BkTrail::construct() {
  BkSpriteGroup::construct();
  // A snapshot: applyTo() gives it to the copies as their origin while rotations are on, and later
  // changes to the target's origin do not reach it.
  _spriteOrigin = BkPoint::get(target->origin->x(), target->origin->y());
  increaseLength(length_);
  set_solid(false);
}

void BkTrail::increaseLength(int32_t amount) {
  if (amount <= 0) return;
  _trailLength += amount;
  for (int32_t i = 0; i < amount; ++i) {
    auto copy = rt::make<BkSprite>(0, 0);
    if (_graphic.isNull()) {
      copy->loadGraphicFromSprite(*target);
    } else {
      copy->loadGraphic(_graphic);
    }
    // Hidden until record() has an entry for it: with a length of 10 and a delay of 3, the tenth
    // copy first shows at the thirtieth update.
    copy->exists = false;
    add(copy);
    copy->set_alpha(_transp);
    // Kept between calls, so copies added later go on fading from where the row ended: 0.4, 0.35,
    // 0.3 with the default values.
    _transp -= _difference;
    copy->set_solid(get_solid());
    if (copy->alpha <= 0) copy->kill();
  }
}

rt::Ref<BkPoint> BkTrail::nextPoint(std::vector<rt::Ref<BkPoint>>& list) {
  // At full length the oldest point is refilled and moves to the front, so a steady trail takes no
  // further points from the pool.
  if (static_cast<int32_t>(list.size()) >= _trailLength && !list.empty()) {
    rt::Ref<BkPoint> reused = list.back();
    list.pop_back();
    return reused;
  }
  return BkPoint::get();
}

void BkTrail::record() {
  _counter = 0;
  rt::Ref<BkPoint> position = nextPoint(_recentPositions);
  position->set(target->x - target->offset->x(), target->y - target->offset->y());
  _recentPositions.insert(_recentPositions.begin(), position);
  if (rotationsEnabled) cacheValue(_recentAngles, target->angle);
  if (scalesEnabled) {
    rt::Ref<BkPoint> scale = nextPoint(_recentScales);
    scale->set(target->scale->x(), target->scale->y());
    _recentScales.insert(_recentScales.begin(), scale);
  }
  // With a graphic of its own the trail skips frames, flips and animations, both here and in
  // applyTo().
  if (framesEnabled && _graphic.isNull()) {
    const BkAnimationController& animation = *target->animation;
    cacheValue(_recentFrames, animation.get_frameIndex());
    cacheValue(_recentFlipX, static_cast<bool>(target->flipX));
    cacheValue(_recentFlipY, static_cast<bool>(target->flipY));
    const std::string* name = animation.get_name();
    cacheValue(_recentAnimations, name ? std::optional<std::string>(*name) : std::nullopt);
  }
  for (size_t i = 0; i < _recentPositions.size(); ++i) {
    auto* copy = static_cast<BkSprite*>(group->at(static_cast<int32_t>(i)));
    if (copy) applyTo(*copy, i);
  }
}

void BkTrail::applyTo(BkSprite& copy, size_t i) {
  copy.set_x(_recentPositions[i]->x());
  copy.set_y(_recentPositions[i]->y());
  if (rotationsEnabled) {
    // There can be fewer angles than positions when rotations were switched on late; the missing
    // ones read as 0.
    copy.set_angle(i < _recentAngles.size() ? _recentAngles[i] : 0);
    copy.origin->set(_spriteOrigin->x(), _spriteOrigin->y());
  }
  // Scales switched on after recordings were made: copies beyond the
  // recorded scales keep theirs.
  if (scalesEnabled && i < _recentScales.size()) copy.scale->set(_recentScales[i]->x(), _recentScales[i]->y());
  if (framesEnabled && _graphic.isNull() && copy.animation) {
    const bool recorded = i < _recentFrames.size();
    copy.set_flipX(recorded && _recentFlipX[i]);
    copy.set_flipY(recorded && _recentFlipY[i]);
    rt::Ref<BkAnimation> own;
    if (recorded && _recentAnimations[i]) own = copy.animation->getByName(*_recentAnimations[i]);
    copy.animation->set_curAnim(own);
    // Set after the animation, so the recorded frame has the last word over the one the animation
    // selects.
    copy.animation->set_frameIndex(recorded ? _recentFrames[i] : 0);
  }
  copy.exists = true;
}

void BkTrail::update(double elapsed) {
  ++_counter;
  if (_counter >= delay && _trailLength >= 1) record();
  BkSpriteGroup::update(elapsed);
}

void BkTrail::clearRecordings() {
  _recentPositions.clear();
  _recentAngles.clear();
  _recentScales.clear();
  _recentFrames.clear();
  _recentFlipX.clear();
  _recentFlipY.clear();
  _recentAnimations.clear();
}

void BkTrail::resetTrail() {
  clearRecordings();
  if (!group) return;
  for (int32_t i = 0; i < group->length; ++i) {
    if (BkBasic* copy = group->at(i)) copy->exists = false;
  }
}

void BkTrail::changeGraphic(const BkGraphicAsset& image) {
  // A non-null image also ends frame recording, and copies made later by increaseLength() load it
  // too.
  _graphic = image;
  for (int32_t i = 0; group && i < _trailLength; ++i) {
    if (auto* copy = static_cast<BkSprite*>(group->at(i))) copy->loadGraphic(image);
  }
}

void BkTrail::changeValuesEnabled(bool angle, bool x, bool y, bool scale) {
  rotationsEnabled = angle;
  xEnabled = x;
  yEnabled = y;
  scalesEnabled = scale;
}

void BkTrail::destroy() {
  // The points go back to the pool first, since clearRecordings() only drops the references to
  // them.
  for (auto& point : _recentPositions) point->put();
  for (auto& point : _recentScales) point->put();
  clearRecordings();
  if (_spriteOrigin) _spriteOrigin->put();
  _spriteOrigin = nullptr;
  target = nullptr;
  _graphic = {};
  BkSpriteGroup::destroy();
}

}  // namespace brindlekit
