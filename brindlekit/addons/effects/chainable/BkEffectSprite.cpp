/*
 * Redraws a target sprite through a chain of effects. Each draw copies the target's frame into
 * this sprite's own bitmap, passes it from one active effect to the next and sums their offsets,
 * which getScreenPosition() then adds to the drawn position. update() advances the target's
 * animation and the effects' own time.
 */
#include "brindlekit/addons/effects/chainable/BkEffectSprite.h"

#include <utility>

#include "display/BitmapData.h"

namespace brindlekit {

BkEffectSprite::BkEffectSprite(rt::Ref<BkSprite> effectTarget, Effects chain)
    : BkSprite(0, 0), target(std::move(effectTarget)), effects(std::move(chain)) {}

IBkEffect* BkEffectSprite::effectOf(const rt::Ref<rt::Object>& entry) { return dynamic_cast<IBkEffect*>(entry.get()); }

void BkEffectSprite::destroy() {
  // The chain's effects end with this sprite, so an effect must not be shared with one that lives
  // on. The target is only released.
  for (const rt::Ref<rt::Object>& entry : effects) {
    if (IBkEffect* effect = effectOf(entry)) effect->destroy();
  }
  effects.clear();
  if (_effectOffset) _effectOffset->put();
  _effectOffset = nullptr;
  target = nullptr;
  BkSprite::destroy();
}

void BkEffectSprite::update(double elapsed) {
  // Clear updateTargetAnimation when the target is updated elsewhere as well, or its animation
  // advances twice.
  if (target && updateTargetAnimation && target->numFrames > 1) target->updateAnimation(elapsed);
  if (effectsEnabled) {
    for (const rt::Ref<rt::Object>& entry : effects) {
      IBkEffect* effect = effectOf(entry);
      if (effect && effect->get_active()) effect->update(elapsed);
    }
  }
  BkSprite::update(elapsed);
}

void BkEffectSprite::draw() {
  // Brings framePixels up to date before they are copied.
  if (target && target->dirty) target->drawFrame();
  if (target && target->framePixels && _effectOffset) {
    takeTargetPixels();
    _effectOffset->set(0, 0);
    if (effectsEnabled) applyEffects();
  }
  BkSprite::draw();
}

// Reuses this sprite's bitmap when it has the target's size.
void BkEffectSprite::takeTargetPixels() {
  const display::BitmapData& source = *target->framePixels;
  rt::Ref<display::BitmapData> own = get_pixels();
  if (own && own->width() == source.width() && own->height() == source.height()) {
    // Cleared first, because draw() blends and old pixels would show through transparent ones.
    own->fillRect(own->rect(), 0);
    own->draw(source);
    return;
  }
  if (own && own != target->framePixels) own->dispose();
  // A clone, so the effects cannot alter the target's own bitmap.
  set_pixels(source.clone());
}

// Null entries and entries that are no effect are passed over: a chain with
// a hole in it still shows the target through the rest.
void BkEffectSprite::applyEffects() {
  for (const rt::Ref<rt::Object>& entry : effects) {
    IBkEffect* effect = effectOf(entry);
    if (!effect || !effect->get_active()) continue;
    rt::Ref<display::BitmapData> result = effect->apply(get_pixels());
    // The next effect works on this result; a null result passes the current pixels on.
    if (result) set_pixels(result);
    if (rt::Ref<BkPoint> offset = effect->get_offset()) _effectOffset->add(offset->x(), offset->y());
  }
  // Effects can change the bitmap's size, so the source rectangle follows the final one.
  if (rt::Ref<display::BitmapData> pixels = get_pixels()) _flashRect = pixels->rect();
}

rt::Ref<BkPoint> BkEffectSprite::getScreenPosition(rt::Ref<BkPoint> point, BkCamera* camera) {
  rt::Ref<BkPoint> position = BkObject::getScreenPosition(std::move(point), camera);
  if (_effectOffset) position->add(_effectOffset->x(), _effectOffset->y());
  return position;
}

}  // namespace brindlekit
