/*
 * Collects quads that share a graphic and settings into parallel number lists, then draws them
 * with one shader fill and one drawQuads call. Each quad added extends the lists, render hands the
 * lists themselves to the shader, and reset empties them for another run. After dispose there are
 * no lists, so further quads and renders do nothing.
 */
#include "brindlekit/graphics/tile/BkDrawQuadsItem.h"

#include <bit>
#include <cstdint>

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
}  // namespace

BkDrawQuadsItem::BkDrawQuadsItem()
    : rects(rt::make<display::FloatVector>()),
      transforms(rt::make<display::FloatVector>()),
      alphas(rt::make<display::FloatVector>()) {
  // joinedBatch checks this kind before it uses its batch pointer; reset keeps it, dispose clears
  // it.
  type = BkDrawItemType::TILES;
  // Pooled items are handed to whatever run comes next; a little room up
  // front keeps short runs from growing a recycled item's storage.
  reserve(kReservedQuads);
}

void BkDrawQuadsItem::reserve(std::size_t quads) {
  if (!rects || !transforms || !alphas) return;
  // A quad takes 4 rectangle numbers, 6 matrix numbers and 4 alphas, so the constructor's 8 quads
  // reserve 32, 48 and 32.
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
  // The colour lists stay null until appendColors first makes them, so a batch never coloured has
  // none to empty.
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
  appendQuad(frame, matrix, transform);
}

void BkDrawQuadsItem::setParameterValue(display::ShaderParameter& parameter, bool value) {
  if (!parameter.value) parameter.value = rt::make<display::FloatVector>();
  // Unchanged, the list is left alone: earlier fills still read it in place.
  const double number = value ? 1.0 : 0.0;
  const display::FloatVector& list = *parameter.value;
  // Comparing bits makes a stored -0 differ from 0, so it is replaced.
  if (list.length() > 0 && std::bit_cast<uint64_t>(list[0]) == std::bit_cast<uint64_t>(number)) return;
  parameter.value->set(0, number);
}

void BkDrawQuadsItem::render(BkCamera& camera) {
  // An early return leaves drawCalls as it was, since the count rises only after drawQuads.
  if (!rects || rects->empty() || !graphics || !camera.canvas) return;
  BkGraphicsShader* s = shader ? shader.get() : dynamic_cast<BkGraphicsShader*>(graphics->get_shader().get());
  if (!s) return;

  display::ShaderInput* bitmap = s->bitmap();
  bitmap->input = graphics->bitmap;
  bitmap->filter = (camera.antialiasing || antialiasing) ? display::TextureFilter::Linear
                                                         : display::TextureFilter::Nearest;
  s->alpha()->value = alphas;
  const bool transformsColor = colored || hasColorOffsets;
  // An uncoloured batch leaves the shader's colour lists as they were and sets hasColorTransform
  // to false below.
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
