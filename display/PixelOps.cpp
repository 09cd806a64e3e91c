#include "display/PixelOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace display::pixel {

namespace {

Premultiplied composite(const Premultiplied& d, const Premultiplied& s, BlendMode mode) {
  const float sInv = 1.0f - s.a;
  const float dInv = 1.0f - d.a;
  const float unionAlpha = s.a + d.a - s.a * d.a;
  switch (mode) {
    case BlendMode::Add:
      return {std::min(1.0f, s.r + d.r), std::min(1.0f, s.g + d.g), std::min(1.0f, s.b + d.b),
              std::min(1.0f, s.a + d.a)};
    case BlendMode::Multiply:
      return {s.r * d.r + s.r * dInv + d.r * sInv, s.g * d.g + s.g * dInv + d.g * sInv,
              s.b * d.b + s.b * dInv + d.b * sInv, unionAlpha};
    case BlendMode::Screen:
      return {s.r + d.r - s.r * d.r, s.g + d.g - s.g * d.g, s.b + d.b - s.b * d.b, unionAlpha};
    case BlendMode::Subtract:
      return {std::max(0.0f, d.r - s.r), std::max(0.0f, d.g - s.g), std::max(0.0f, d.b - s.b), d.a};
    case BlendMode::Erase:
      return {d.r * sInv, d.g * sInv, d.b * sInv, d.a * sInv};
    case BlendMode::Alpha:
      return {d.r * s.a, d.g * s.a, d.b * s.a, d.a * s.a};
    default:
      return {s.r + d.r * sInv, s.g + d.g * sInv, s.b + d.b * sInv, s.a + d.a * sInv};
  }
}

}  // namespace

namespace {
int pinned(double v) {
  if (!(v > -kPixelLimit)) return -(1 << 30);
  if (!(v < kPixelLimit)) return 1 << 30;
  return static_cast<int>(v);
}
}  // namespace

int pinnedFloor(double v) { return pinned(std::floor(v)); }

int pinnedCeil(double v) { return pinned(std::ceil(v)); }

uint32_t blend(uint32_t dst, const Premultiplied& src, BlendMode mode) {
  if (mode == BlendMode::Normal || mode == BlendMode::Layer) {
    // Fast exact paths for the common fully opaque and fully transparent sources.
    if (src.a >= 1.0f) return unpremultiply(src);
    if (src.a <= 0.0f) return dst;
  }
  return unpremultiply(composite(premultiply(dst), src, mode));
}

namespace {

// The four channels of a pixel side by side, red, green, blue, alpha: one
// vector operation does per lane exactly what the scalar code above does per
// channel (the same IEEE operations in the same order), four at a time.
using Lanes = float __attribute__((vector_size(16)));
using LaneInts = int32_t __attribute__((vector_size(16)));

Lanes premultipliedLanes(uint32_t argb) {
  constexpr float kInv255 = 1.0f / 255.0f;
  const Lanes straight = Lanes{static_cast<float>((argb >> 16) & 0xFF), static_cast<float>((argb >> 8) & 0xFF),
                               static_cast<float>(argb & 0xFF), static_cast<float>(argb >> 24)} *
                         kInv255;
  const float a = straight[3];
  return straight * Lanes{a, a, a, 1.0f};  // alpha times 1 stays as it is
}

// Straight again: colour lanes divided by alpha, alpha by one; then toByte
// per lane (clamped to 0 … 1, scaled, rounded), as unpremultiply does.
uint32_t straightArgb(const Lanes& c) {
  if (c[3] <= 0.0f) return 0;
  Lanes v = c / Lanes{c[3], c[3], c[3], 1.0f};
  const Lanes zero{}, one = {1.0f, 1.0f, 1.0f, 1.0f};
  v = v < zero ? zero : v;
  v = one < v ? one : v;
  const LaneInts bytes = __builtin_convertvector(v * 255.0f + 0.5f, LaneInts);
  const uint32_t a = static_cast<uint32_t>(bytes[3]);
  if (a == 0) return 0;
  return (a << 24) | (static_cast<uint32_t>(bytes[0]) << 16) | (static_cast<uint32_t>(bytes[1]) << 8) |
         static_cast<uint32_t>(bytes[2]);
}

// Normal compositing of a premultiplied source over dst, as composite and
// unpremultiply do it.
uint32_t compositedOver(uint32_t dst, const Lanes& s) {
  const Lanes d = premultipliedLanes(dst);
  return straightArgb(s + d * (1.0f - s[3]));
}

// blend's Normal rule: an opaque source replaces, a clear one leaves dst.
uint32_t blendNormalLanes(uint32_t dst, const Lanes& s) {
  if (s[3] >= 1.0f) return straightArgb(s);
  if (s[3] <= 0.0f) return dst;
  return compositedOver(dst, s);
}

}  // namespace

uint32_t blendPartlyOver(uint32_t dst, uint32_t texel) { return compositedOver(dst, premultipliedLanes(texel)); }

uint32_t blendBilinearOver(uint32_t dst, uint32_t upperLeft, uint32_t upperRight, uint32_t lowerLeft,
                           uint32_t lowerRight, float wx, float wy) {
  const Lanes upper = premultipliedLanes(upperLeft) * (1 - wx) + premultipliedLanes(upperRight) * wx;
  const Lanes lower = premultipliedLanes(lowerLeft) * (1 - wx) + premultipliedLanes(lowerRight) * wx;
  return blendNormalLanes(dst, upper * (1 - wy) + lower * wy);
}

void blendRowOver(uint32_t* out, const uint32_t* in, int count, uint32_t storedAlpha) {
  // Sprite sheets and text are mostly clear or opaque: a block of either is
  // told by one check the compiler does in a few vector steps.
  constexpr int kBlock = 8;
  uint32_t lastDst = 0, lastTexel = 0, lastResult = storedAlpha;  // blendOver(0, 0) stored
  for (int x = 0; x < count;) {
    if (x + kBlock <= count) {
      // The block is read into a local first: `out` may alias `in` as far as
      // the compiler knows, and read in place the checks stay one texel at a
      // time with every texel kept aside for the copy.
      std::array<uint32_t, kBlock> block;
      std::memcpy(block.data(), in + x, sizeof block);
      uint32_t any = 0, all = 0xFFFFFFFFu;
      for (int k = 0; k < kBlock; ++k) {
        any |= block[k];
        all &= block[k];
      }
      if ((any >> 24) == 0) {
        x += kBlock;
        continue;
      }
      if ((all >> 24) == 0xFF) {
        for (int k = 0; k < kBlock; ++k) block[k] |= storedAlpha;
        std::memcpy(out + x, block.data(), sizeof block);
        x += kBlock;
        continue;
      }
      // Over clear pixels (a band cleared to be drawn again, as a changed
      // line of text is) each texel is itself or leaves its pixel clear.
      std::array<uint32_t, kBlock> under;
      std::memcpy(under.data(), out + x, sizeof under);
      uint32_t anyUnder = 0;
      for (int k = 0; k < kBlock; ++k) anyUnder |= under[k];
      if (anyUnder == 0) {
        for (int k = 0; k < kBlock; ++k) block[k] = (block[k] >> 24) != 0 ? block[k] | storedAlpha : 0u;
        std::memcpy(out + x, block.data(), sizeof block);
        x += kBlock;
        continue;
      }
    }
    const int end = std::min(x + kBlock, count);
    for (; x < end; ++x) {
      const uint32_t texel = in[x];
      const uint32_t alpha = texel >> 24;
      if (alpha == 0) continue;
      const uint32_t dst = out[x];
      if (alpha == 0xFF || dst == 0) {
        out[x] = texel | storedAlpha;
      } else {
        if (dst != lastDst || texel != lastTexel) {
          lastDst = dst;
          lastTexel = texel;
          lastResult = blendPartlyOver(dst, texel) | storedAlpha;
        }
        out[x] = lastResult;
      }
    }
  }
}

}  // namespace display::pixel
