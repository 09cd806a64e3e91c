#pragma once

#include <cstdint>

#include "display/BlendMode.h"

namespace display::pixel {

// A colour with premultiplied alpha, channels 0 … 1.
struct Premultiplied {
  float r = 0, g = 0, b = 0, a = 0;
};

inline uint32_t alphaOf(uint32_t argb) { return argb >> 24; }
// floor / ceil to an int, with NaN and values out of range pinned to ±2^30, so
// coordinates from degenerate transforms never overflow the conversion.
int floorToInt(double v);
int ceilToInt(double v);
Premultiplied premultiply(uint32_t argb);
// Back to straight ARGB, rounding each channel to the nearest value.
uint32_t unpremultiply(const Premultiplied& c);
// Straight ARGB with its colour channels multiplied by alpha (as a texture holds it).
uint32_t premultipliedArgb(uint32_t argb);
// Composites `src` over `dst` (both straight ARGB) with the blend mode; modes
// without their own rule composite as normal.
uint32_t blend(uint32_t dst, const Premultiplied& src, BlendMode mode);

}  // namespace display::pixel
