#pragma once

#include <cstdint>

namespace display {

// Per-channel colour change: channel' = channel · multiplier + offset, offsets in
// channel units (−255 … 255), result clamped to 0 … 255.
struct ColorTransform {
  double redMultiplier = 1;
  double greenMultiplier = 1;
  double blueMultiplier = 1;
  double alphaMultiplier = 1;
  double redOffset = 0;
  double greenOffset = 0;
  double blueOffset = 0;
  double alphaOffset = 0;

  ColorTransform() = default;
  ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0, double bo = 0,
                 double ao = 0)
      : redMultiplier(rm), greenMultiplier(gm), blueMultiplier(bm), alphaMultiplier(am),
        redOffset(ro), greenOffset(go), blueOffset(bo), alphaOffset(ao) {}

  bool isIdentity() const;
  // This transform followed by `second`.
  void concat(const ColorTransform& second);
  // Applies the transform to a straight-alpha ARGB pixel.
  uint32_t apply(uint32_t argb) const;

  bool operator==(const ColorTransform&) const = default;
};

}  // namespace display
