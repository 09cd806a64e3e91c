#pragma once
// A batch of textured quads, one per frame drawn, rendered with one shader
// fill and one drawQuads command. Per quad it keeps the frame's rectangle in
// the graphic, the drawing matrix, four alphas and, only while the batch is
// coloured or has colour offsets, four colour multipliers and offsets per
// vertex.
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/tile/BkDrawBaseItem.h"
#include "brindlekit/math/BkRect.h"
#include "display/Vector.h"

namespace display {
class ShaderParameter;
}

namespace brindlekit {

class BkGraphicsShader;

class BkDrawQuadsItem : public BkDrawBaseItem {
 public:
  static constexpr int32_t VERTICES_PER_QUAD = 4;

  BkDrawQuadsItem();

  // Next quad item of the camera's list or of the pool.
  rt::Ref<BkDrawQuadsItem> nextTyped;
  // Null draws with the graphic's own shader.
  rt::Ref<BkGraphicsShader> shader;
  rt::Ref<display::FloatVector> rects;
  rt::Ref<display::FloatVector> transforms;
  rt::Ref<display::FloatVector> alphas;
  rt::Ref<display::FloatVector> colorMultipliers;
  rt::Ref<display::FloatVector> colorOffsets;

  // Room for this many quads (without colours) before the lists grow.
  void reserve(std::size_t quads);
  void reset() override;
  void dispose() override;
  void render(BkCamera& camera) override;
  void addQuad(const BkFrame& frame, const display::Matrix& matrix,
               const display::ColorTransform* transform = nullptr) override;
  // What addQuad does, compiled into the caller: the camera's draw calls it
  // for every item of exactly this class, once per quad, without the
  // virtual call (a subclass's addQuad is still called through addQuad).
  void appendQuad(const BkFrame& frame, const display::Matrix& matrix, const display::ColorTransform* transform);
  // Whether a quad drawn with `transform` (null: none) needs the colour
  // multipliers, and whether it needs the colour offsets: what makes a batch
  // coloured or gives it offsets.
  static bool multipliesColor(const display::ColorTransform* transform);
  static bool offsetsColor(const display::ColorTransform* transform);
  // `newestBatch` when the newest item a camera drew (`newestItem`) is that
  // batch and a quad with these settings joins it; null when a new batch
  // must start.
  static BkDrawQuadsItem* joinedBatch(const BkDrawBaseItem* newestItem, BkDrawQuadsItem* newestBatch,
                                      const BkGraphic* graphic, bool colored, bool hasColorOffsets, int32_t blendCode,
                                      std::optional<display::BlendMode> blend, bool smooth,
                                      const BkGraphicsShader* shader) {
    if (!newestItem || newestItem->type != BkDrawItemType::TILES) return nullptr;
    return newestBatch->takes(graphic, colored, hasColorOffsets, blendCode, blend, smooth, shader) ? newestBatch
                                                                                                    : nullptr;
  }
  // Whether a quad with these settings joins this batch instead of starting
  // a new one.
  bool takes(const BkGraphic* graphic, bool colored, bool hasColorOffsets, int32_t blendCode,
             std::optional<display::BlendMode> blend, bool smooth, const BkGraphicsShader* shader) const {
    return graphics == graphic && this->colored == colored && this->hasColorOffsets == hasColorOffsets &&
           blending == blendCode && this->blend == blend && antialiasing == smooth && this->shader == shader;
  }
  // Sets element 0 of a boolean uniform, creating its value list when missing.
  static void setParameterValue(display::ShaderParameter& parameter, bool value);
  int32_t numQuads() const { return rects ? static_cast<int32_t>(rects->length() / 4) : 0; }

 protected:
  void clearNextTyped() override { nextTyped = nullptr; }

 private:
  // Two doubles in one register: a quad's numbers are copied and compared a
  // pair at a time.
  using Pair = double __attribute__((vector_size(16)));

  // What a quad drawn without a colour transform carries: multipliers of 1,
  // offsets of 0.
  static constexpr display::ColorTransform NO_COLOR_TRANSFORM{};

  static Pair loadPair(const double& first, const double& second) { return Pair{first, second}; }
  static bool anyDiffers(Pair front, Pair back, double value);
  static void storePair(double* at, Pair pair) { std::memcpy(at, &pair, sizeof pair); }
  static bool anyNaN(Pair front, Pair back);
  static void rangeOfFour(Pair front, Pair back, float& low, float& high);
  static void rangesOfColors(Pair multiplierFront, Pair multiplierBack, Pair offsetFront, Pair offsetBack,
                             float& multiplierLow, float& multiplierHigh, float& offsetLow, float& offsetHigh);
  void appendColors(const display::ColorTransform& color);
};

// Whether any of the four numbers in two pairs differs from `value`, a pair
// at a time (a NaN differs from 1 and from 0, as it does one by one).
inline bool BkDrawQuadsItem::anyDiffers(Pair front, Pair back, double value) {
#if defined(__SSE2__)
  const __m128d both = _mm_set1_pd(value);
  return _mm_movemask_pd(_mm_or_pd(_mm_cmpneq_pd(front, both), _mm_cmpneq_pd(back, both))) != 0;
#else
  return front[0] != value || front[1] != value || back[0] != value || back[1] != value;
#endif
}

// The alpha multiplier travels in `alphas`, whatever the batch.
inline bool BkDrawQuadsItem::multipliesColor(const display::ColorTransform* transform) {
  return transform && anyDiffers(loadPair(transform->redMultiplier, transform->greenMultiplier),
                                 loadPair(transform->blueMultiplier, 1.0), 1.0);
}

inline bool BkDrawQuadsItem::offsetsColor(const display::ColorTransform* transform) {
  return transform && anyDiffers(loadPair(transform->redOffset, transform->greenOffset),
                                 loadPair(transform->blueOffset, transform->alphaOffset), 0.0);
}

// Whether any of the four numbers in two pairs is NaN.
inline bool BkDrawQuadsItem::anyNaN(Pair front, Pair back) {
#if defined(__SSE2__)
  return _mm_movemask_pd(_mm_cmpunord_pd(front, back)) != 0;
#else
  return front[0] != front[0] || front[1] != front[1] || back[0] != back[0] || back[1] != back[1];
#endif
}

// The smallest and largest of four numbers (in two pairs) as floats; NaN
// when any is NaN (the list then leaves its range to be found by whoever
// needs it). Rounding to float keeps the order, so the float of the
// smallest double is the smallest of the floats; a zero bound may come out
// as -0, which the list turns into +0.
inline void BkDrawQuadsItem::rangeOfFour(Pair front, Pair back, float& low, float& high) {
  const Pair lows = front < back ? front : back;
  const Pair highs = front > back ? front : back;
  if (anyNaN(front, back)) {
    low = high = std::numeric_limits<float>::quiet_NaN();
    return;
  }
  low = static_cast<float>(lows[0] < lows[1] ? lows[0] : lows[1]);
  high = static_cast<float>(highs[0] > highs[1] ? highs[0] : highs[1]);
}

// rangeOfFour of a quad's multipliers and of its offsets at once: both
// groups go through the same instructions side by side, as long as neither
// holds a NaN.
inline void BkDrawQuadsItem::rangesOfColors(Pair multiplierFront, Pair multiplierBack, Pair offsetFront,
                                            Pair offsetBack, float& multiplierLow, float& multiplierHigh,
                                            float& offsetLow, float& offsetHigh) {
#if defined(__SSE2__)
  const __m128d unordered =
      _mm_or_pd(_mm_cmpunord_pd(multiplierFront, multiplierBack), _mm_cmpunord_pd(offsetFront, offsetBack));
  if (_mm_movemask_pd(unordered) == 0) [[likely]] {
    const __m128d multiplierLows = _mm_min_pd(multiplierFront, multiplierBack);
    const __m128d offsetLows = _mm_min_pd(offsetFront, offsetBack);
    const __m128d multiplierHighs = _mm_max_pd(multiplierFront, multiplierBack);
    const __m128d offsetHighs = _mm_max_pd(offsetFront, offsetBack);
    // Lane 0 the multipliers', lane 1 the offsets'.
    const __m128 lows = _mm_cvtpd_ps(
        _mm_min_pd(_mm_unpacklo_pd(multiplierLows, offsetLows), _mm_unpackhi_pd(multiplierLows, offsetLows)));
    const __m128 highs = _mm_cvtpd_ps(
        _mm_max_pd(_mm_unpacklo_pd(multiplierHighs, offsetHighs), _mm_unpackhi_pd(multiplierHighs, offsetHighs)));
    multiplierLow = _mm_cvtss_f32(lows);
    multiplierHigh = _mm_cvtss_f32(highs);
    offsetLow = _mm_cvtss_f32(_mm_shuffle_ps(lows, lows, 1));
    offsetHigh = _mm_cvtss_f32(_mm_shuffle_ps(highs, highs, 1));
    return;
  }
#endif
  rangeOfFour(multiplierFront, multiplierBack, multiplierLow, multiplierHigh);
  rangeOfFour(offsetFront, offsetBack, offsetLow, offsetHigh);
}

// Inline in appendQuad, its one caller: the quad's path stays one function.
[[gnu::always_inline]] inline void BkDrawQuadsItem::appendColors(const display::ColorTransform& color) {
  if (!colorMultipliers) colorMultipliers = rt::make<display::FloatVector>();
  if (!colorOffsets) colorOffsets = rt::make<display::FloatVector>();
  // The alpha multiplier travels in `alphas`; its place here holds 1.
  const Pair redGreen = loadPair(color.redMultiplier, color.greenMultiplier);
  const Pair blueAlpha = loadPair(color.blueMultiplier, 1.0);
  const Pair offsetRedGreen = loadPair(color.redOffset, color.greenOffset);
  const Pair offsetBlueAlpha = loadPair(color.blueOffset, color.alphaOffset);
  // The lists keep their range as they grow, so the renderer need not read
  // them all to learn whether the colours fit its texel × colour form.
  float multiplierLow, multiplierHigh, offsetLow, offsetHigh;
  rangesOfColors(redGreen, blueAlpha, offsetRedGreen, offsetBlueAlpha, multiplierLow, multiplierHigh, offsetLow,
                 offsetHigh);
  double* m = colorMultipliers->extendWithin(4 * VERTICES_PER_QUAD, multiplierLow, multiplierHigh);
  double* o = colorOffsets->extendWithin(4 * VERTICES_PER_QUAD, offsetLow, offsetHigh);
  for (int32_t i = 0; i < VERTICES_PER_QUAD; ++i) {
    storePair(m + 4 * i, redGreen);
    storePair(m + 4 * i + 2, blueAlpha);
    storePair(o + 4 * i, offsetRedGreen);
    storePair(o + 4 * i + 2, offsetBlueAlpha);
  }
}

[[gnu::always_inline]] inline void BkDrawQuadsItem::appendQuad(const BkFrame& frame, const display::Matrix& matrix,
                                                               const display::ColorTransform* transform) {
  // A disposed item has nothing to append to.
  if (!rects || !transforms || !alphas || !frame.frame) return;
  // The rectangle is read before the first write: the lists' storage could
  // alias it as far as the compiler knows, and reading first lets it move
  // two numbers per instruction.
  const BkRect& rect = *frame.frame;
  const Pair position = loadPair(rect.x, rect.y);
  const Pair size = loadPair(rect.width, rect.height);
  double* r = rects->extend(4);
  storePair(r, position);
  storePair(r + 2, size);

  // The matrix is one number at a time: its caller has usually just written
  // it so, and a two-number read of two one-number writes still on their
  // way to memory waits for them instead of taking their values.
  double* t = transforms->extend(6);
  t[0] = matrix.a;
  t[1] = matrix.b;
  t[2] = matrix.c;
  t[3] = matrix.d;
  t[4] = matrix.tx;
  t[5] = matrix.ty;

  const display::ColorTransform& color = transform ? *transform : NO_COLOR_TRANSFORM;
  const Pair alpha = loadPair(color.alphaMultiplier, color.alphaMultiplier);
  double* a = alphas->extend(VERTICES_PER_QUAD);
  storePair(a, alpha);
  storePair(a + 2, alpha);

  if (colored || hasColorOffsets) appendColors(color);
}

}  // namespace brindlekit
