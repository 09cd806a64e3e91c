// Flash, fade and shake of a camera, its filters and their overlays.
#include <cstdint>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/math/BkRandom.h"

namespace brindlekit {

namespace {

// A duration of 0 or less would divide by zero; the effect ends on the next step instead.
constexpr double kShortestDuration = 0.000001;

double effectDuration(double duration) { return duration <= 0 ? kShortestDuration : duration; }

// Called through a copy: a callback that starts the same effect again
// replaces the stored one while it is still running.
void runCallback(const BkCamera::Callback& callback) {
  if (!callback) return;
  BkCamera::Callback running = callback;
  running();
}

// The jitter's source: the registry's generator, so a seed reproduces a run;
// a camera used without a registry (tools) has one of its own.
BkRandom& shakeRandom() {
  if (BkG::random) return *BkG::random;
  static const rt::Ref<BkRandom> fallback = rt::make<BkRandom>();
  return *fallback;
}

}  // namespace

void BkCamera::flash(uint32_t flashColor, double duration, Callback onComplete, bool force) {
  if (!force && _fxFlashAlpha > 0) return;
  _fxFlashColor = flashColor;
  _fxFlashDuration = effectDuration(duration);
  _fxFlashComplete = std::move(onComplete);
  _fxFlashAlpha = 1;
}

void BkCamera::fade(uint32_t fadeColor, double duration, bool fadeIn, Callback onComplete, bool force) {
  if (!_fxFadeCompleted && !force) return;
  _fxFadeColor = fadeColor;
  _fxFadeDuration = effectDuration(duration);
  _fxFadeIn = fadeIn;
  _fxFadeComplete = std::move(onComplete);
  _fxFadeAlpha = fadeIn ? 0.999999 : 0.000001;
  _fxFadeCompleted = false;
}

void BkCamera::shake(double intensity, double duration, Callback onComplete, bool force, std::optional<BkAxes> axes) {
  if (!force && _fxShakeDuration > 0) return;
  _fxShakeIntensity = intensity;
  _fxShakeDuration = duration;
  _fxShakeComplete = std::move(onComplete);
  _fxShakeAxes = axes.value_or(BkAxes::XY);
}

void BkCamera::stopFX() {
  _fxFlashAlpha = 0;
  _fxFadeAlpha = 0;
  _fxShakeDuration = 0;
  updateFlashSpritePosition();
}

void BkCamera::setFilters(std::optional<FilterList> filters) {
  _filters = std::move(filters);
  filtersChanged_ = true;
}

void BkCamera::applyFilters() {
  // Assigning copies the list; do it only when the outcome changes, so a
  // step allocates nothing.
  const bool apply = filtersEnabled && _filters.has_value();
  if (!filtersChanged_ && apply == filtersApplied_) return;
  if (flashSprite) flashSprite->setFilters(apply ? *_filters : FilterList{});
  filtersApplied_ = apply;
  filtersChanged_ = false;
}

void BkCamera::updateFlash(double elapsed) {
  if (_fxFlashAlpha <= 0) return;
  _fxFlashAlpha -= elapsed / _fxFlashDuration;
  // Not clamped: the next steps skip the flash, so the callback runs once.
  if (_fxFlashAlpha <= 0) runCallback(_fxFlashComplete);
}

void BkCamera::updateFade(double elapsed) {
  if (_fxFadeCompleted) return;
  if (_fxFadeIn) {
    _fxFadeAlpha -= elapsed / _fxFadeDuration;
    if (_fxFadeAlpha <= 0) {
      _fxFadeAlpha = 0;
      completeFade();
    }
  } else {
    _fxFadeAlpha += elapsed / _fxFadeDuration;
    if (_fxFadeAlpha >= 1) {
      _fxFadeAlpha = 1;
      completeFade();
    }
  }
}

void BkCamera::completeFade() {
  _fxFadeCompleted = true;
  runCallback(_fxFadeComplete);
}

void BkCamera::updateShake(double elapsed) {
  if (_fxShakeDuration <= 0) return;
  _fxShakeDuration -= elapsed;
  if (_fxShakeDuration <= 0) {
    runCallback(_fxShakeComplete);
    return;
  }
  if (!flashSprite) return;
  if (_fxShakeAxes != BkAxes::Y) {
    const double reach = _fxShakeIntensity * width;
    flashSprite->setX(flashSprite->x() + shakeRandom().float_(-reach, reach) * zoom * windowScaleX());
  }
  if (_fxShakeAxes != BkAxes::X) {
    const double reach = _fxShakeIntensity * height;
    flashSprite->setY(flashSprite->y() + shakeRandom().float_(-reach, reach) * zoom * windowScaleY());
  }
}

void BkCamera::fillEffect(uint32_t effectColor, double strength) {
  // A colour without alpha still shows: it counts as opaque.
  uint32_t channelAlpha = (effectColor >> 24) & 0xFFu;
  if (channelAlpha == 0) channelAlpha = 255;
  const double s = strength * channelAlpha;
  if (BkG::renderBlit) {
    // The strength becomes the colour's alpha, blended over the buffer.
    fill((static_cast<uint32_t>(static_cast<int32_t>(s)) << 24) | (effectColor & 0x00FFFFFFu));
    return;
  }
  fill(effectColor & 0x00FFFFFFu, true, s / 255.0, canvas ? canvas->graphics().get() : nullptr);
}

void BkCamera::drawFX() {
  if (_fxFlashAlpha > 0) fillEffect(_fxFlashColor, _fxFlashAlpha);
  if (_fxFadeAlpha > 0) fillEffect(_fxFadeColor, _fxFadeAlpha);
}

}  // namespace brindlekit
