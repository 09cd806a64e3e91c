#pragma once

#include <algorithm>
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
// Inline: text places every glyph with them. Within the range a truncation
// moved toward the floor (or ceiling) is the result, without a library call.
inline constexpr double kPixelLimit = 1 << 30;
int pinnedFloor(double v);
int pinnedCeil(double v);
inline int floorToInt(double v) {
  if (!(v > -kPixelLimit && v < kPixelLimit)) return pinnedFloor(v);
  const int truncated = static_cast<int>(v);
  return v < truncated ? truncated - 1 : truncated;
}
inline int ceilToInt(double v) {
  if (!(v > -kPixelLimit && v < kPixelLimit)) return pinnedCeil(v);
  const int truncated = static_cast<int>(v);
  return v > truncated ? truncated + 1 : truncated;
}
// Inline: the CPU renderer converts every texel it samples.
inline Premultiplied premultiply(uint32_t argb) {
  constexpr float kInv255 = 1.0f / 255.0f;
  const float a = static_cast<float>(argb >> 24) * kInv255;
  return {static_cast<float>((argb >> 16) & 0xFF) * kInv255 * a, static_cast<float>((argb >> 8) & 0xFF) * kInv255 * a,
          static_cast<float>(argb & 0xFF) * kInv255 * a, a};
}
// A channel of 0 … 1 as a byte, rounded to the nearest value.
inline uint32_t toByte(float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
// Back to straight ARGB, rounding each channel to the nearest value.
inline uint32_t unpremultiply(const Premultiplied& c) {
  if (c.a <= 0.0f) return 0;
  const uint32_t a = toByte(c.a);
  if (a == 0) return 0;
  return (a << 24) | (toByte(c.r / c.a) << 16) | (toByte(c.g / c.a) << 8) | toByte(c.b / c.a);
}
// Straight ARGB with its colour channels multiplied by alpha (as a texture
// holds it). Inline: every texel of an upload goes through it.
inline uint32_t premultipliedArgb(uint32_t argb) {
  const uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  auto mul = [a](uint32_t ch) { return (ch * a + 127) / 255; };
  return (a << 24) | (mul((argb >> 16) & 0xFF) << 16) | (mul((argb >> 8) & 0xFF) << 8) | mul(argb & 0xFF);
}
// Composites `src` over `dst` (both straight ARGB) with the blend mode; modes
// without their own rule composite as normal.
uint32_t blend(uint32_t dst, const Premultiplied& src, BlendMode mode);
// Normal compositing of the straight ARGB `texel` over `dst`. Over a clear
// pixel it is the texel itself (compositing over nothing and going back to
// straight alpha gives every texel back unchanged), so text and bitmaps drawn
// into clear pixels skip the float round trip.
// blendOver of a partly covering texel over a pixel that is not clear: the
// same compositing, its four channels in one vector.
uint32_t blendPartlyOver(uint32_t dst, uint32_t texel);
inline uint32_t blendOver(uint32_t dst, uint32_t texel) {
  const uint32_t alpha = texel >> 24;
  if (alpha == 0) return dst;
  if (dst == 0 || alpha == 0xFF) return texel;
  return blendPartlyOver(dst, texel);
}
// blendOver of `count` texels over as many pixels, each result with
// `storedAlpha` or-ed in (0xFF000000 for an opaque bitmap, else 0). Runs of
// clear texels are passed over and runs of opaque ones copied a block at a
// time; a texel over the same pixel as the one before gives the same
// result again without working it out (flat fills and overlays).
void blendRowOver(uint32_t* out, const uint32_t* in, int count, uint32_t storedAlpha);
// The bilinear mix of four straight texels (the upper pair, then the lower;
// wx and wy weigh the second of each) composited normally over dst: the same
// as premultiplying each texel, mixing each channel and blending the mix,
// four channels at a time.
uint32_t blendBilinearOver(uint32_t dst, uint32_t upperLeft, uint32_t upperRight, uint32_t lowerLeft,
                           uint32_t lowerRight, float wx, float wy);

}  // namespace display::pixel
