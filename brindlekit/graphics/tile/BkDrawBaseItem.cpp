/*
 * Keeps the state common to draw items: reset drops the graphic and both links but leaves type,
 * blend and colour flags alone, and render merely counts.
 */
#include "brindlekit/graphics/tile/BkDrawBaseItem.h"

#include "brindlekit/graphics/BkGraphic.h"

namespace brindlekit {

int32_t BkDrawBaseItem::drawCalls = 0;

void BkDrawBaseItem::reset() {
  graphics = nullptr;
  antialiasing = false;
  clearNextTyped();
  next = nullptr;
}

void BkDrawBaseItem::dispose() {
  graphics = nullptr;
  next = nullptr;
  type.reset();
  clearNextTyped();
}

void BkDrawBaseItem::render(BkCamera&) { ++drawCalls; }

void BkDrawBaseItem::addQuad(const BkFrame&, const display::Matrix&, const display::ColorTransform*) {}

}  // namespace brindlekit
