/*
 * Bends a bitmap into a wave by copying it strip by strip, each strip shifted by a sine of its
 * position and the elapsed time. apply() draws into a scratch bitmap widened by the strength on
 * both sides, sets `offset` to the negative strength so the owner can move the picture back into
 * place, and returns a clone. It disposes the source, so callers have to go on with the result.
 */
#include "brindlekit/addons/effects/chainable/BkWaveEffect.h"

#include <algorithm>
#include <cmath>

namespace brindlekit {

namespace {

constexpr double kPi = 3.141592653589793;

// Up to `n` with its lowest bit cleared: the even integer a sine period lies in.
double evenCeiling(double n) { return static_cast<double>(static_cast<int64_t>(std::ceil(n)) & ~int64_t{1}); }

}  // namespace

BkWaveEffect::BkWaveEffect(BkWaveMode waveMode, int32_t waveStrength, double waveCenter, double waveSpeed,
                           int32_t waveLength, BkWaveDirection waveDirection, double interlace)
    : mode(waveMode),
      speed(waveSpeed),
      center(waveCenter),
      direction(waveDirection),
      wavelength(waveLength),
      strength(waveStrength) {
  set_interlaceOffset(interlace);
}

double BkWaveEffect::set_interlaceOffset(double value) { return interlaceOffset = std::clamp(value, 0.0, 1.0); }

void BkWaveEffect::update(double elapsed) { _time += elapsed * speed; }

double BkWaveEffect::fastSin(double angle) {
  // Counts in half turns, then takes off an even number to land between -1 and 1, where the
  // polynomial holds: 2.5 becomes 0.5, which gives 1, and 3.5 becomes -0.5, which gives -1.
  double n = angle * 0.3183098862;
  if (n > 1) {
    n -= evenCeiling(n);
  } else if (n < -1) {
    n += evenCeiling(-n);
  }
  if (n > 0) return n * (3.1 + n * (0.5 + n * (3.6 * n - 7.2)));
  return n * (3.1 - n * (0.5 + n * (3.6 * n + 7.2)));
}

double BkWaveEffect::calculateOffset(double p) const {
  const bool odd = static_cast<int64_t>(std::trunc(p)) % 2 != 0;
  // Shifts odd strips by a fraction of a full turn: 0.5 sets them opposite to their neighbours,
  // while 0 and 1 both leave them in step.
  const double shift = interlaceOffset != 0 && interlaceOffset != 1 && odd ? 2 * kPi * interlaceOffset : 0;
  // A wavelength of 0 would divide by zero: such a wave has no phase along the
  // bitmap and only moves with time.
  const double along = wavelength != 0 ? p / wavelength : 0;
  return fastSin(along + _time + shift);
}

rt::Ref<display::BitmapData> BkWaveEffect::apply(const rt::Ref<display::BitmapData>& source) {
  if (!source) return nullptr;
  const bool horizontal = direction == BkWaveDirection::HORIZONTAL;
  const int32_t hs = horizontal ? strength : 0;
  const int32_t vs = horizontal ? 0 : strength;
  offset->set(-hs, -vs);
  const int32_t w = source->width();
  const int32_t h = source->height();
  const int32_t needW = std::max(0, w + 2 * hs);
  const int32_t needH = std::max(0, h + 2 * vs);
  if (!_pixels || _pixels->width() < needW || _pixels->height() < needH) {
    if (_pixels) _pixels->dispose();
    _pixels = rt::make<display::BitmapData>(needW, needH, true, 0);
  } else {
    _pixels->fillRect(_pixels->rect(), 0);
  }
  const int32_t length = horizontal ? h : w;
  const double c = center * length;
  for (int32_t p = 0; p < length;) {
    int32_t strip = 1;
    double amplitude = strength;
    if (mode == BkWaveMode::START && p > c) {
      strip = length - p;
      amplitude = 0;
    } else if (mode == BkWaveMode::START) {
      // Fades from full at the start to nothing at the centre: with length 100 and centre 0.5,
      // strip 25 gets half the strength. The rest is copied as one unshifted strip.
      amplitude = c != 0 ? (1 - p / c) * strength : 0;
    } else if (mode == BkWaveMode::END && p < c) {
      strip = std::max(1, static_cast<int32_t>(std::ceil(c)));
      amplitude = 0;
    } else if (mode == BkWaveMode::END) {
      // The mirror case: after one still strip up to the centre, strip 75 of 100 gets half the
      // strength.
      amplitude = center != 1 ? (1 - (1 - static_cast<double>(p) / length) / (1 - center)) * strength : 0;
    }
    // Adding the strength keeps the shift from going negative: at strength 10 it runs from 0 to
    // 20, and a still strip sits at 10, which the offset of -10 cancels.
    const double v = calculateOffset(p) * amplitude + strength;
    if (horizontal) {
      _flashRect = display::Rectangle(0, p, w, strip);
      _flashPoint = display::Point(v, p);
    } else {
      _flashRect = display::Rectangle(p, 0, strip, h);
      _flashPoint = display::Point(p, v);
    }
    _pixels->copyPixels(*source, _flashRect, _flashPoint);
    p += strip;
  }
  source->dispose();
  // A clone, because the next call clears and redraws the scratch bitmap.
  return _pixels->clone();
}

void BkWaveEffect::destroy() {
  if (offset) offset->put();
  // apply() uses the offset unchecked, so it must not be called after this.
  offset = nullptr;
  if (_pixels) _pixels->dispose();
  _pixels = nullptr;
}

}  // namespace brindlekit
