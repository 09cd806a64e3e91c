#include "brindlekit/graphics/tile/BkDrawQuadsItem.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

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

// The smallest and largest of four numbers as floats; NaN when any is NaN
// (the list then leaves its range to be found by whoever needs it).
void rangeOfFour(const double (&values)[4], float& low, float& high) {
  low = high = static_cast<float>(values[0]);
  bool number = values[0] == values[0];
  for (int i = 1; i < 4; ++i) {
    const float v = static_cast<float>(values[i]);
    low = v < low ? v : low;
    high = v > high ? v : high;
    number = number && v == v;
  }
  if (!number) low = high = std::numeric_limits<float>::quiet_NaN();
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

void BkDrawQuadsItem::addQuad(const BkFrame& frame, const display::Matrix& matrix,
                              const display::ColorTransform* transform) {
  // A disposed item has nothing to append to.
  if (!rects || !transforms || !alphas || !frame.frame) return;
  const BkRect& rect = *frame.frame;
  double* r = rects->extend(4);
  r[0] = rect.x;
  r[1] = rect.y;
  r[2] = rect.width;
  r[3] = rect.height;

  double* t = transforms->extend(6);
  t[0] = matrix.a;
  t[1] = matrix.b;
  t[2] = matrix.c;
  t[3] = matrix.d;
  t[4] = matrix.tx;
  t[5] = matrix.ty;

  const double alpha = transform ? transform->alphaMultiplier : 1.0;
  std::fill_n(alphas->extend(VERTICES_PER_QUAD), VERTICES_PER_QUAD, alpha);

  if (colored || hasColorOffsets) appendColors(transform);
}

void BkDrawQuadsItem::appendColors(const display::ColorTransform* transform) {
  if (!colorMultipliers) colorMultipliers = rt::make<display::FloatVector>();
  if (!colorOffsets) colorOffsets = rt::make<display::FloatVector>();
  // The alpha multiplier travels in `alphas`; its place here holds 1.
  const double multiplier[4] = {transform ? transform->redMultiplier : 1.0,
                                transform ? transform->greenMultiplier : 1.0,
                                transform ? transform->blueMultiplier : 1.0, 1.0};
  const double offset[4] = {transform ? transform->redOffset : 0.0, transform ? transform->greenOffset : 0.0,
                            transform ? transform->blueOffset : 0.0, transform ? transform->alphaOffset : 0.0};
  // The lists keep their range as they grow, so the renderer need not read
  // them all to learn whether the colours fit its texel × colour form.
  float low, high;
  rangeOfFour(multiplier, low, high);
  double* m = colorMultipliers->extendWithin(4 * VERTICES_PER_QUAD, low, high);
  rangeOfFour(offset, low, high);
  double* o = colorOffsets->extendWithin(4 * VERTICES_PER_QUAD, low, high);
  for (int32_t i = 0; i < VERTICES_PER_QUAD; ++i) {
    std::copy_n(multiplier, 4, m + 4 * i);
    std::copy_n(offset, 4, o + 4 * i);
  }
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
