/*
 * Keeps a sprite group's size in step with its members by measuring again after each add and
 * remove while autoBounds is on. Measuring, flooring and setting the scroll factor walk the same
 * slot list, which is null after destruction and can contain null slots, so they check for both.
 * Flooring does not call calcBounds, so a caller who needs exact bounds afterwards calls it.
 */
#include "brindlekit/addons/ui/BkUIGroup.h"

#include "brindlekit/addons/ui/BkUI.h"

#include <cmath>
#include <limits>

#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"

namespace brindlekit {

BkUIGroup::BkUIGroup(double x, double y) : BkSpriteGroup(x, y) {}

void BkUIGroup::destroy() {
  // Focus is released before the base class destroys the group, while the members that may hold it
  // can still be reached.
  BkUI::releaseFocusEverywhere(*this);
  BkSpriteGroup::destroy();
}

rt::Ref<BkSprite> BkUIGroup::add(const rt::Ref<BkSprite>& sprite) {
  rt::Ref<BkSprite> added = BkSpriteGroup::add(sprite);
  if (autoBounds) calcBounds();
  return added;
}

rt::Ref<BkSprite> BkUIGroup::remove(const rt::Ref<BkSprite>& sprite, bool splice) {
  rt::Ref<BkSprite> removed = BkSpriteGroup::remove(sprite, splice);
  if (autoBounds) calcBounds();
  return removed;
}

void BkUIGroup::setScrollFactor(double x, double y) {
  const auto* slots = memberSlots();
  if (!slots) return;
  for (const rt::Ref<BkBasic>& member : *slots) {
    if (auto* sprite = static_cast<BkSprite*>(member.get()); sprite && sprite->scrollFactor) {
      sprite->scrollFactor->set(x, y);
    }
  }
}

// Compares direct members only; the contents of a nested group are not searched.
bool BkUIGroup::hasThis(const rt::Dynamic& thing) const {
  const auto* slots = memberSlots();
  if (!slots) return false;
  for (const rt::Ref<BkBasic>& member : *slots) {
    if (rt::Dynamic(member) == thing) return true;
  }
  return false;
}

void BkUIGroup::calcBounds(BkRect* rect) {
  const auto* slots = memberSlots();
  // Without members the size becomes 0 x 0 and the caller's rect is left untouched.
  if (!slots || slots->empty()) {
    set_height(0);
    set_width(0);
    return;
  }
  constexpr double inf = std::numeric_limits<double>::infinity();
  // The edges start inverted so that the first member replaces all four. A 30 x 20 widget at (10,
  // 5) and a plain sprite at (50, 0) give left 10, top 0, right 50 and bottom 25, so the group
  // measures 40 x 25.
  double left = inf, top = inf, right = -inf, bottom = -inf;
  for (const rt::Ref<BkBasic>& member : *slots) {
    auto* sprite = static_cast<BkSprite*>(member.get());
    if (!sprite) continue;
    left = std::min(left, sprite->x);
    top = std::min(top, sprite->y);
    if (dynamic_cast<IBkUIWidget*>(sprite)) {
      right = std::max(right, sprite->x + sprite->get_width());
      bottom = std::max(bottom, sprite->y + sprite->get_height());
    } else {
      right = std::max(right, sprite->x);
      bottom = std::max(bottom, sprite->y);
    }
  }
  set_width(right - left);
  set_height(bottom - top);
  if (rect) rect->set(left, top, get_width(), get_height());
}

void BkUIGroup::floorAll() {
  const auto* slots = memberSlots();
  if (!slots) return;
  for (const rt::Ref<BkBasic>& member : *slots) {
    if (auto* sprite = static_cast<BkSprite*>(member.get())) {
      sprite->set_x(std::floor(sprite->x));
      sprite->set_y(std::floor(sprite->y));
    }
  }
}

}  // namespace brindlekit
