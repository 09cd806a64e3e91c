/*
 * Places one object beside another, working each axis alone: side picks a point on the
 * destination, flush pulls back by the thing's own size, then the offset is added. Mirroring swaps
 * the side and flush names and negates the offset, so the same arithmetic gives the opposite
 * place.
 */
#include "brindlekit/addons/ui/Anchor.h"

#include "brindlekit/BkObject.h"

namespace brindlekit {

Anchor::Anchor(double xOffset, double yOffset, Side xSide, Side ySide, Side xFlush, Side yFlush)
    : x(rt::make<AnchorPoint>(xOffset, std::move(xSide), std::move(xFlush))),
      y(rt::make<AnchorPoint>(yOffset, std::move(ySide), std::move(yFlush))) {}

void Anchor::anchorThing(BkObject& thing, BkObject& destination) const {
  const double dWidth = destination.get_width();
  const double dHeight = destination.get_height();
  const double tWidth = thing.get_width();
  const double tHeight = thing.get_height();
  // Destination x 100 and width 50, thing width 20, offset 4: side right with flush left gives
  // 154; its flip, side left with flush right and offset -4, gives 100 - 20 - 4 = 76. Null and
  // unmatched names place like left.
  double px = destination.x;
  if (x->side == CENTER) {
    px = destination.x + dWidth * 0.5;
  } else if (x->side == RIGHT) {
    px = destination.x + dWidth;
  }
  double py = destination.y;
  if (y->side == BOTTOM) {
    py = destination.y + dHeight;
  } else if (y->side == CENTER) {
    py = destination.y + dHeight * 0.5;
  }
  if (x->flush == CENTER) {
    px -= tWidth * 0.5;
  } else if (x->flush == RIGHT) {
    px -= tWidth;
  }
  if (y->flush == BOTTOM) {
    py -= tHeight;
  } else if (y->flush == CENTER) {
    py -= tHeight * 0.5;
  }
  thing.set_x(px + x->offset);
  thing.set_y(py + y->offset);
}

Anchor::Side Anchor::flipAnchorSide(const Side& value) {
  if (value == LEFT) return RIGHT;
  if (value == RIGHT) return LEFT;
  if (value == TOP) return BOTTOM;
  if (value == BOTTOM) return TOP;
  return value;
}

rt::Ref<Anchor> Anchor::getFlipped(bool flipX, bool flipY, rt::Ref<Anchor> target) const {
  // All six values are taken before any is written, since the target may be this anchor.
  const double xOffset = flipX ? -x->offset : x->offset;
  const double yOffset = flipY ? -y->offset : y->offset;
  Side xSide = flipX ? flipAnchorSide(x->side) : x->side;
  Side ySide = flipY ? flipAnchorSide(y->side) : y->side;
  Side xFlush = flipX ? flipAnchorSide(x->flush) : x->flush;
  Side yFlush = flipY ? flipAnchorSide(y->flush) : y->flush;
  if (!target) {
    return rt::make<Anchor>(xOffset, yOffset, std::move(xSide), std::move(ySide), std::move(xFlush),
                            std::move(yFlush));
  }
  target->x->offset = xOffset;
  target->y->offset = yOffset;
  target->x->side = std::move(xSide);
  target->y->side = std::move(ySide);
  target->x->flush = std::move(xFlush);
  target->y->flush = std::move(yFlush);
  return target;
}

rt::Ref<Anchor> Anchor::clone() const {
  return rt::make<Anchor>(x->offset, y->offset, x->side, y->side, x->flush, y->flush);
}

// anchorThing, getFlipped and clone read both points, so the anchor can't be used after this.
void Anchor::destroy() {
  x = nullptr;
  y = nullptr;
}

}  // namespace brindlekit
