// U's object, array and geometry functions: fields read by name with a
// default, size bounds, overlap and circle tests on engine objects, point
// grids, button label texts, and emptying, destroying and copying lists.
#include <cmath>

#include "brindlekit/BkObject.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUISpriteButton.h"
#include "brindlekit/addons/ui/BkUIText.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/group/BkSpriteGroup.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace brindlekit {

namespace {

double sign(double value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

// Compares twice the distance between the centres with the summed sizes on each axis, which avoids
// halving. Touching edges count as meeting: boxes 10 wide at x 0 and x 10 give 20 <= 20.
bool boxesMeet(double ax, double ay, double aw, double ah, double bx, double by, double bw, double bh) {
  return std::abs((2 * bx + bw) - (2 * ax + aw)) <= aw + bw && std::abs((2 * by + bh) - (2 * ay + ah)) <= ah + bh;
}

// A bound read by name; absent or null bounds are skipped.
std::optional<double> bound(const rt::Dynamic& object, const char* name) {
  const rt::Dynamic value = rt::Reflect::field(object, name);
  // A bound held as text or another non-number is skipped as well.
  return value.isNumber() ? std::optional<double>(value.toFloat()) : std::nullopt;
}

}  // namespace

// A null object gives null and not the fallback. The fallback is for an object that lacks the
// field or holds null in it.
rt::Dynamic U::field(const rt::Dynamic& object, const std::string& name, const rt::Dynamic& fallback) {
  if (object.isNull()) return rt::Dynamic();
  if (!rt::Reflect::hasField(object, name)) return fallback;
  const rt::Dynamic value = rt::Reflect::field(object, name);
  return value.isNull() ? fallback : value;
}

rt::Ref<BkPoint> U::conformToBounds(const rt::Ref<BkPoint>& point, const rt::Dynamic& object) {
  if (!point || object.isNull()) return point;
  // Changes the given point in place. The maximums are applied after the minimums and so win a
  // conflict: min_width 50 with max_width 40 ends at 40.
  if (auto v = bound(object, "min_width"); v && *v > point->x()) point->set_x(*v);
  if (auto v = bound(object, "min_height"); v && *v > point->y()) point->set_y(*v);
  if (auto v = bound(object, "max_width"); v && *v < point->x()) point->set_x(*v);
  if (auto v = bound(object, "max_height"); v && *v < point->y()) point->set_y(*v);
  return point;
}

// Only b moves. With a at x 100 and 50 wide, a b 20 wide goes to x 115.
void U::center(BkObject& a, BkObject& b, bool horizontal, bool vertical) {
  if (horizontal) b.set_x(a.x + (a.get_width() - b.get_width()) * 0.5);
  if (vertical) b.set_y(a.y + (a.get_height() - b.get_height()) * 0.5);
}

// The signs point from b towards a: a at x 10 and b at x 30 give -1 for x. Equal coordinates give
// 0.
rt::Ref<BkPoint> U::obj_direction(const BkObject& a, const BkObject& b) {
  return BkPoint::get(sign(a.x - b.x), sign(a.y - b.y));
}

bool U::aabb_test(const BkObject& a, const BkObject& b) {
  return boxesMeet(a.x, a.y, a.get_width(), a.get_height(), b.x, b.y, b.get_width(), b.get_height());
}

// Each box grows or shrinks around its own centre: a width of 20 at factor 1.5 becomes 30, and the
// left edge moves 5 to the left.
bool U::aabb_test_mult(const BkObject& a, const BkObject& b, double factorA, double factorB) {
  const double aw = a.get_width() * factorA, ah = a.get_height() * factorA;
  const double bw = b.get_width() * factorB, bh = b.get_height() * factorB;
  return boxesMeet(a.x - (aw - a.get_width()) / 2, a.y - (ah - a.get_height()) / 2, aw, ah,
                   b.x - (bw - b.get_width()) / 2, b.y - (bh - b.get_height()) / 2, bw, bh);
}

// Compares squares, which saves the square root; circles that just touch pass.
bool U::circle_test(double x1, double y1, double r1, double x2, double y2, double r2) {
  return (r1 + r2) * (r1 + r2) >= (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

bool U::point_circle_test(double px, double py, double cx, double cy, double r) {
  return r * r >= (px - cx) * (px - cx) + (py - cy) * (py - cy);
}

std::vector<rt::Ref<BkPoint>> U::getLocList(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Both corners are included, so x from 0 to 3 is 4 columns. Reversed corners count as zero and
  // give an empty list.
  const int64_t columns = x2 >= x1 ? static_cast<int64_t>(x2) - x1 + 1 : 0;
  const int64_t rows = y2 >= y1 ? static_cast<int64_t>(y2) - y1 + 1 : 0;
  if (columns * rows > MAX_INT_LIST) {
    throw rt::Error("U.getLocList(): " + std::to_string(columns) + " x " + std::to_string(rows) +
                    " points is more than " + std::to_string(MAX_INT_LIST));
  }
  std::vector<rt::Ref<BkPoint>> points;
  // The counters are 64-bit so that the loop can step past an x2 or y2 equal to the largest
  // int32_t and end.
  for (int64_t y = y1; y <= y2; ++y) {
    for (int64_t x = x1; x <= x2; ++x) points.push_back(BkPoint::get(static_cast<double>(x), static_cast<double>(y)));
  }
  return points;
}

// A text button has its label set directly. For a sprite button whose label is a group, the first
// text in the group is set. Anything else, null included, is left alone.
void U::setButtonLabel(BkSprite* button, const std::string& text) {
  if (auto* textButton = dynamic_cast<BkUIButton*>(button)) {
    if (rt::Ref<BkUIText> label = textButton->getLabel()) label->set_text(text);
    return;
  }
  auto* spriteButton = dynamic_cast<BkUISpriteButton*>(button);
  auto* group = spriteButton ? dynamic_cast<BkSpriteGroup*>(spriteButton->label.get()) : nullptr;
  if (!group) return;
  BkText* first = nullptr;
  group->forEach([&](BkSprite* member) {
    // forEach has no early stop here, so later members are passed over once a text has been found.
    if (!first) first = dynamic_cast<BkText*>(member);
  });
  if (first) first->set_text(text);
}

void U::clearArray(rt::DynamicArray* array) {
  if (!array) return;
  while (!array->items.empty()) {
    // The item leaves the array before it is destroyed, so code run by its destroy no longer finds
    // it there. The loop tests the live array each time round.
    rt::Dynamic last = array->items.back();
    array->items.back() = rt::Dynamic();
    array->items.pop_back();
    destroyThing(last);
  }
}

void U::clearArraySoft(rt::DynamicArray* array) {
  // Only this array's references are dropped; the things themselves are not destroyed, unlike in
  // clearArray.
  if (array) array->items.clear();
}

// Arrays are emptied and their contents destroyed in turn, through clearArray. An object gets one
// destroy call even if it is both kinds, and other values are ignored.
void U::destroyThing(const rt::Dynamic& thing) {
  if (thing.isArray()) {
    clearArray(thing.asArray().get());
    return;
  }
  if (!thing.isInstance()) return;
  rt::Object* object = thing.asInstance().get();
  if (auto* destroyable = dynamic_cast<IBkDestroyable*>(object)) {
    destroyable->destroy();
  } else if (auto* basic = dynamic_cast<BkBasic*>(object)) {
    basic->destroy();
  }
}

rt::Ref<rt::DynamicArray> U::copy_shallow_arr(const rt::DynamicArray* array) {
  // A new list holding the same elements: objects and nested arrays in it are shared with the
  // source.
  return array ? rt::make<rt::DynamicArray>(array->items) : nullptr;
}

}  // namespace brindlekit
