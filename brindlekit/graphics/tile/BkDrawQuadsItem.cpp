#include "brindlekit/graphics/tile/BkDrawQuadsItem.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "brindlekit/BkCamera.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/tile/BkGraphicsShader.h"
#include "brindlekit/math/BkRect.h"
#include "display/Sprite.h"
#include "display/shader/ShaderInput.h"
#include "display/shader/ShaderParameter.h"

namespace brindlekit {

namespace {
constexpr std::size_t kReservedQuads = 8;

// What a quad drawn without a colour transform carries: multipliers of 1,
// offsets of 0.
constexpr display::ColorTransform kNoColorTransform{};

// Two doubles in one register: a quad's numbers are copied and compared a
// pair at a time.
using Pair = double __attribute__((vector_size(16)));

Pair loadPair(const double& first, const double& second) { return Pair{first, second}; }

void storePair(double* at, Pair pair) { std::memcpy(at, &pair, sizeof pair); }

// Whether any of the four numbers in two pairs is NaN.
bool anyNaN(Pair front, Pair back) {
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
void rangeOfFour(Pair front, Pair back, float& low, float& high) {
  const Pair lows = front < back ? front : back;
  const Pair highs = front > back ? front : back;
  if (anyNaN(front, back)) {
    low = high = std::numeric_limits<float>::quiet_NaN();
    return;
  }
  low = static_cast<float>(lows[0] < lows[1] ? lows[0] : lows[1]);
  high = static_cast<float>(highs[0] > highs[1] ? highs[0] : highs[1]);
}
}  // namespace

BkDrawQuadsItem::BkDrawQuadsItem()
    : rects(rt::make<display::FloatVector>()),
      transforms(rt::make<display::FloatVector>()),
      alphas(rt::make<display::FloatVector>()) {
  type = BkDrawItemType::TILES;
  // Pooled items are handed to whatever run comes next; a little room up
  // front keeps short runs from growing a recycled item's storage.
  reserve(kReservedQuads);
}

void BkDrawQuadsItem::reserve(std::size_t quads) {
  if (!rects || !transforms || !alphas) return;
  rects->reserve(4 * quads);
  transforms->reserve(6 * quads);
  alphas->reserve(VERTICES_PER_QUAD * quads);
}

void BkDrawQuadsItem::reset() {
  BkDrawBaseItem::reset();
  // Emptied, not freed: the storage is reused by the next frame.
  if (rects) rects->setLength(0);
  if (transforms) transforms->setLength(0);
  if (alphas) alphas->setLength(0);
  if (colorMultipliers) colorMultipliers->setLength(0);
  if (colorOffsets) colorOffsets->setLength(0);
}

void BkDrawQuadsItem::dispose() {
  BkDrawBaseItem::dispose();
  rects = nullptr;
  transforms = nullptr;
  alphas = nullptr;
  colorMultipliers = nullptr;
  colorOffsets = nullptr;
}

// Inline in addQuad, its one caller: the quad's path stays one function.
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
  float low, high;
  rangeOfFour(redGreen, blueAlpha, low, high);
  double* m = colorMultipliers->extendWithin(4 * VERTICES_PER_QUAD, low, high);
  rangeOfFour(offsetRedGreen, offsetBlueAlpha, low, high);
  double* o = colorOffsets->extendWithin(4 * VERTICES_PER_QUAD, low, high);
  for (int32_t i = 0; i < VERTICES_PER_QUAD; ++i) {
    storePair(m + 4 * i, redGreen);
    storePair(m + 4 * i + 2, blueAlpha);
    storePair(o + 4 * i, offsetRedGreen);
    storePair(o + 4 * i + 2, offsetBlueAlpha);
  }
}

void BkDrawQuadsItem::addQuad(const BkFrame& frame, const display::Matrix& matrix,
                              const display::ColorTransform* transform) {
  // A disposed item has nothing to append to.
  if (!rects || !transforms || !alphas || !frame.frame) return;
  // Each group is read before the first write: the lists' storage could
  // alias the source as far as the compiler knows, and reading first lets
  // it move two numbers per instruction.
  const BkRect& rect = *frame.frame;
  const Pair position = loadPair(rect.x, rect.y);
  const Pair size = loadPair(rect.width, rect.height);
  double* r = rects->extend(4);
  storePair(r, position);
  storePair(r + 2, size);

  const Pair ab = loadPair(matrix.a, matrix.b);
  const Pair cd = loadPair(matrix.c, matrix.d);
  const Pair translation = loadPair(matrix.tx, matrix.ty);
  double* t = transforms->extend(6);
  storePair(t, ab);
  storePair(t + 2, cd);
  storePair(t + 4, translation);

  const display::ColorTransform& color = transform ? *transform : kNoColorTransform;
  const Pair alpha = loadPair(color.alphaMultiplier, color.alphaMultiplier);
  double* a = alphas->extend(VERTICES_PER_QUAD);
  storePair(a, alpha);
  storePair(a + 2, alpha);

  if (colored || hasColorOffsets) appendColors(color);
}

void BkDrawQuadsItem::setParameterValue(display::ShaderParameter& parameter, bool value) {
  if (!parameter.value) parameter.value = rt::make<display::FloatVector>();
  // Unchanged, the list is left alone: earlier fills still read it in place.
  const double number = value ? 1.0 : 0.0;
  const display::FloatVector& list = *parameter.value;
  if (list.length() > 0 && std::bit_cast<uint64_t>(list[0]) == std::bit_cast<uint64_t>(number)) return;
  parameter.value->set(0, number);
}

void BkDrawQuadsItem::render(BkCamera& camera) {
  if (!rects || rects->empty() || !graphics || !camera.canvas) return;
  BkGraphicsShader* s = shader ? shader.get() : dynamic_cast<BkGraphicsShader*>(graphics->shader.get());
  if (!s) return;

  display::ShaderInput* bitmap = s->bitmap();
  bitmap->input = graphics->bitmap;
  bitmap->filter = (camera.antialiasing || antialiasing) ? display::TextureFilter::Linear
                                                         : display::TextureFilter::Nearest;
  s->alpha()->value = alphas;
  const bool transformsColor = colored || hasColorOffsets;
  if (transformsColor) {
    s->colorMultiplier()->value = colorMultipliers;
    s->colorOffset()->value = colorOffsets;
  }
  setParameterValue(*s->hasTransform(), true);
  setParameterValue(*s->hasColorTransform(), transformsColor);

  display::Graphics& g = *camera.canvas->graphics();
  g.overrideBlendMode(blend);
  g.beginShaderFill(rt::Ref<display::Shader>(s));
  g.drawQuads(rects, nullptr, transforms);
  BkDrawBaseItem::render(camera);
}

}  // namespace brindlekit
