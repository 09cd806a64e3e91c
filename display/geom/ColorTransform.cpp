/*
 * Scales and shifts the four channels of a packed ARGB colour independently, and folds two such
 * transforms into one.
 */
#include "display/geom/ColorTransform.h"

#include <algorithm>

namespace display {

namespace {

// Clamping comes before the cast because converting a negative double to unsigned is undefined:
// 200 * 1.5 gives 300, kept as 255.
uint32_t transformChannel(uint32_t value, double multiplier, double offset) {
  const double v = std::clamp(value * multiplier + offset, 0.0, 255.0);
  return static_cast<uint32_t>(v);  // truncates, like the integer channel arithmetic it models
}

}  // namespace

bool ColorTransform::isIdentity() const {
  return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
         redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
}

// The result applies this transform first, then `s`: 0.5x + 10 followed by 2x + 5 becomes 1x + 25.
// Offsets are updated before multipliers, so passing the object itself as `s` still works. Nothing
// is clamped between the two steps, so colours can differ from two apply calls.
void ColorTransform::concat(const ColorTransform& s) {
  redOffset = redOffset * s.redMultiplier + s.redOffset;
  greenOffset = greenOffset * s.greenMultiplier + s.greenOffset;
  blueOffset = blueOffset * s.blueMultiplier + s.blueOffset;
  alphaOffset = alphaOffset * s.alphaMultiplier + s.alphaOffset;
  redMultiplier *= s.redMultiplier;
  greenMultiplier *= s.greenMultiplier;
  blueMultiplier *= s.blueMultiplier;
  alphaMultiplier *= s.alphaMultiplier;
}

uint32_t ColorTransform::apply(uint32_t argb) const {
  const uint32_t a = transformChannel(argb >> 24, alphaMultiplier, alphaOffset);
  const uint32_t r = transformChannel((argb >> 16) & 0xFF, redMultiplier, redOffset);
  const uint32_t g = transformChannel((argb >> 8) & 0xFF, greenMultiplier, greenOffset);
  const uint32_t b = transformChannel(argb & 0xFF, blueMultiplier, blueOffset);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace display
