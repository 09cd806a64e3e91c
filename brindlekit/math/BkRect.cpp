/*
 * Implements the rectangle's edge setters, geometry and pooling. A rectangle comes from get() or
 * weak() and goes back through put(). Methods that consume another rectangle or a point read what
 * they need into locals or into this rectangle, then call putWeak() on it, which recycles a weak
 * temporary and leaves other objects alone. That order matters, because a recycled object may be
 * handed out again with new values. Changing methods return *this, so calls can be chained.
 */
#include "brindlekit/math/BkRect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "brindlekit/math/BkMath.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/Int32.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "brindlekit/util/BkThreadCells.h"
#include "brindlekit/util/BkDebugText.h"
#include "brindlekit/math/DisplayValueArgs.h"
#include "brindlekit/util/BkPoolView.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

BkCellStore& BkRect::get_cells() { return BkThreadCells<BkRect>::store(); }
void* BkRect::operator new(std::size_t size) { return BkThreadCells<BkRect>::take(size); }
void BkRect::operator delete(void* memory, std::size_t size) noexcept { BkThreadCells<BkRect>::give(memory, size); }

// One pool for the whole process, built at the first call, so it is ready even for code that runs
// during static initialisation. The cells underneath are kept per thread.
BkPool<BkRect>& BkRect::get_pool() {
  static BkPool<BkRect> pool;
  return pool;
}

// A recycled rectangle still carries its old numbers and the _inPool flag that put() set. Both
// flags are cleared here; with _inPool left true, a later put() would return at once and never
// recycle it.
rt::Ref<BkRect> BkRect::get(double x, double y, double width, double height) {
  rt::Ref<BkRect> rect = get_pool().get();
  rect->set(x, y, width, height);
  rect->_inPool = false;
  rect->_weak = false;
  return rect;
}

rt::Ref<BkRect> BkRect::weak(double x, double y, double width, double height) {
  rt::Ref<BkRect> rect = get(x, y, width, height);
  // Set after get(), which clears the flag.
  rect->_weak = true;
  return rect;
}

// The width changes before x does, since it needs the old x. With x 10 and width 20, moving left
// to 15 gives width 15, and the right edge stays at 30.
double BkRect::set_left(double value) {
  width -= value - x;
  return x = value;
}

// Changes the width alone. With x 10, a right edge of 25 gives width 15, and one of 4 gives width
// -6.
double BkRect::set_right(double value) {
  width = value - x;
  return value;
}

// The height is adjusted first, while y still holds the old top, so the bottom edge stays put.
double BkRect::set_top(double value) {
  height -= value - y;
  return y = value;
}

// Changes the height alone; a value above the top edge gives a negative height.
double BkRect::set_bottom(double value) {
  height = value - y;
  return value;
}

void BkRect::put() {
  // Without this check a second put() would add the same rectangle twice, and two later get()
  // calls could share it.
  if (_inPool) return;
  // Only objects owned through references can be pooled: the pool keeps a
  // reference, and dropping it would free a rectangle that lives on the stack or
  // inside another object.
  if (refCount() == 0) return;
  // Both flags are set before the pool receives its reference, so the rectangle is already marked
  // as pooled when it gets there.
  _weak = false;
  _inPool = true;
  get_pool().putUnsafe(rt::refOf(this));
}

// Lets callers pass on an argument without knowing how it was made: only a rectangle from weak()
// that is still in use is put back.
void BkRect::putWeak() {
  if (_weak && !_inPool) put();
}

BkRect& BkRect::set(double x, double y, double width, double height) {
  this->x = x;
  this->y = y;
  this->width = width;
  this->height = height;
  return *this;
}

BkRect& BkRect::setSize(double width, double height) {
  this->width = width;
  this->height = height;
  return *this;
}

BkRect& BkRect::setPosition(double x, double y) {
  this->x = x;
  this->y = y;
  return *this;
}

BkRect& BkRect::offset(double dx, double dy) {
  x += dx;
  y += dy;
  return *this;
}

BkRect& BkRect::copyFrom(const rt::Ref<BkRect>& rect) {
  set(rect->x, rect->y, rect->width, rect->height);
  // Put back only after its four fields have been copied.
  rect->putWeak();
  return *this;
}

// Here the argument is the target, not a consumed input, so it is returned to the caller and never
// put back, even when weak.
rt::Ref<BkRect> BkRect::copyTo(const rt::Ref<BkRect>& rect) const {
  rect->set(x, y, width, height);
  return rect;
}

// The points may be any two opposite corners, in either order. From (5, 1) and (2, 7) comes x 2, y
// 1, width 3, height 6.
BkRect& BkRect::fromTwoPoints(const rt::Ref<BkPoint>& point1, const rt::Ref<BkPoint>& point2) {
  double minX = std::min(point1->x(), point2->x());
  double minY = std::min(point1->y(), point2->y());
  double maxX = std::max(point1->x(), point2->x());
  double maxY = std::max(point1->y(), point2->y());
  point1->putWeak();
  point2->putWeak();
  return set(minX, minY, maxX - minX, maxY - minY);
}

// An empty rectangle still counts by its position: (0, 0, 0, 0) joined with (5, 5, 1, 1) gives (0,
// 0, 6, 6), not the second rectangle alone.
BkRect& BkRect::union_(const rt::Ref<BkRect>& rect) {
  double minX = std::min(x, rect->x);
  double minY = std::min(y, rect->y);
  double maxX = std::max(get_right(), rect->get_right());
  double maxY = std::max(get_bottom(), rect->get_bottom());
  rect->putWeak();
  return set(minX, minY, maxX - minX, maxY - minY);
}

// Treats the point as a rectangle of no size; a point already inside changes nothing beyond the
// rounding of the recomputed size.
BkRect& BkRect::unionWithPoint(const rt::Ref<BkPoint>& point) {
  double minX = std::min(x, point->x());
  double minY = std::min(y, point->y());
  double maxX = std::max(get_right(), point->x());
  double maxY = std::max(get_bottom(), point->y());
  point->putWeak();
  return set(minX, minY, maxX - minX, maxY - minY);
}

// Position and size are rounded separately, so the right and bottom edges are not the rounded old
// ones. With x 0.5 and width 1.5 the right edge goes from 2 to 0 + 1 = 1.
BkRect& BkRect::floor() {
  return set(toInt32(std::floor(x)), toInt32(std::floor(y)), toInt32(std::floor(width)),
             toInt32(std::floor(height)));
}

// Rounds the size apart from the position too: x 0.5 and width 1.5 become 1 and 2, moving the
// right edge from 2 to 3.
BkRect& BkRect::ceil() {
  return set(toInt32(std::ceil(x)), toInt32(std::ceil(y)), toInt32(std::ceil(width)),
             toInt32(std::ceil(height)));
}

BkRect& BkRect::round() {
  return set(roundToInt32(x), roundToInt32(y), roundToInt32(width), roundToInt32(height));
}

// A rectangle of no width strictly inside another passes all four tests and so overlaps, although
// intersection() finds no area for the same pair.
bool BkRect::overlaps(const rt::Ref<BkRect>& rect) const {
  bool result = rect->get_right() > x && get_right() > rect->x && rect->get_bottom() > y &&
                get_bottom() > rect->y;
  rect->putWeak();
  return result;
}

// The test runs before the point is put back, while its coordinates are still its own.
bool BkRect::containsPoint(const rt::Ref<BkPoint>& point) const {
  bool result = BkMath::pointInBkRect(point->x(), point->y(), *this);
  point->putWeak();
  return result;
}

rt::Ref<BkRect> BkRect::intersection(const rt::Ref<BkRect>& rect,
                                     const rt::Ref<BkRect>& result) const {
  // A rectangle taken here starts as (0, 0, 0, 0), and that is what the caller gets when there is
  // no overlap.
  rt::Ref<BkRect> target = result ? result : get();
  // The overlap runs from the larger of the near edges to the smaller of the far ones. For (0, 0,
  // 10, 10) and (5, 5, 10, 10) that is 5 to 10 on both axes, giving (5, 5, 5, 5). All four are
  // computed before the target is written, so result may be this very rectangle.
  double x0 = std::max(rect->x, x);
  double x1 = std::min(rect->get_right(), get_right());
  double y0 = std::max(rect->y, y);
  double y1 = std::min(rect->get_bottom(), get_bottom());
  rect->putWeak();
  if (x0 >= x1 || y0 >= y1) return target;
  target->set(x0, y0, x1 - x0, y1 - y0);
  return target;
}

// Compares the fields as stored, not the area covered: (10, 0, -10, 5) and (0, 0, 10, 5) span the
// same area but are not equal.
bool BkRect::equals(const rt::Ref<BkRect>& rect) const {
  bool result = BkMath::equal(x, rect->x) && BkMath::equal(y, rect->y) &&
                BkMath::equal(width, rect->width) && BkMath::equal(height, rect->height);
  rect->putWeak();
  return result;
}

std::string BkRect::toString() const {
  return BkDebugText().add("x", x).add("y", y).add("w", width).add("h", height).text();
}

}  // namespace brindlekit

namespace brindlekit {

namespace {

// Makes a new view object at each read, over the one shared pool.
rt::Dynamic poolView() { return rt::Dynamic(rt::make<BkPoolView<BkRect>>(BkRect::get_pool())); }

}  // namespace

void BkRect::registerClass() {
  // A repeated call stops here, before the pool view or the class would be registered again.
  if (rt::ClassRegistry::instance().classOf<BkRect>()) return;
  using namespace reflection_args;
  using R = BkRect;
  // Reads the x, y, width, height arguments shared by the factory, get, weak and set. The
  // callbacks capture it by copy because they run after this function has returned.
  auto four = [](rt::Args a) { return std::array<double, 4>{number(a, 0), number(a, 1), number(a, 2), number(a, 3)}; };
  BkPoolView<BkRect>::registerClass("brindlekit.util.BkPool_brindlekit_math_BkRect");
  rt::ClassBuilder<BkRect>("brindlekit.math.BkRect")
      .factory([four](rt::Args a) -> rt::Ref<rt::Object> {
        auto v = four(a);
        return rt::make<BkRect>(v[0], v[1], v[2], v[3]);
      })
      .field<&R::x>("x")
      .field<&R::y>("y")
      .field<&R::width>("width")
      .field<&R::height>("height")
      .field<&R::_weak>("_weak")
      .field<&R::_inPool>("_inPool")
      .accessor<&R::get_left, &R::set_left>("left")
      .accessor<&R::get_right, &R::set_right>("right")
      .accessor<&R::get_top, &R::set_top>("top")
      .accessor<&R::get_bottom, &R::set_bottom>("bottom")
      .accessor<&R::get_isEmpty>("isEmpty")
      // The pool as a view of the class's own (a static that outlives it).
      .staticAccessor<&poolView>("_pool")
      .staticAccessor<&poolView>("pool")
      .staticMethod("get",
                    [four](rt::Args a) {
                      auto v = four(a);
                      return rt::Dynamic(get(v[0], v[1], v[2], v[3]));
                    })
      .staticMethod("weak",
                    [four](rt::Args a) {
                      auto v = four(a);
                      return rt::Dynamic(weak(v[0], v[1], v[2], v[3]));
                    })
      .method("put", [](R& r, rt::Args) { r.put(); return rt::Dynamic(); })
      .method("putWeak", [](R& r, rt::Args) { r.putWeak(); return rt::Dynamic(); })
      .method("destroy", [](R& r, rt::Args) { r.destroy(); return rt::Dynamic(); })
      .method("set",
              [four](R& r, rt::Args a) {
                auto v = four(a);
                return self(r.set(v[0], v[1], v[2], v[3]));
              })
      .method("setSize", [](R& r, rt::Args a) { return self(r.setSize(number(a, 0), number(a, 1))); })
      .method("setPosition",
              [](R& r, rt::Args a) { return self(r.setPosition(number(a, 0), number(a, 1))); })
      .method("offset", [](R& r, rt::Args a) { return self(r.offset(number(a, 0), number(a, 1))); })
      .method("copyFrom", [](R& r, rt::Args a) { return self(r.copyFrom(object<R>(a, 0))); })
      .method("copyTo", [](R& r, rt::Args a) { return rt::Dynamic(r.copyTo(object<R>(a, 0))); })
      .method("fromTwoPoints",
              [](R& r, rt::Args a) {
                return self(r.fromTwoPoints(object<BkPoint>(a, 0), object<BkPoint>(a, 1)));
              })
      .method("union", [](R& r, rt::Args a) { return self(r.union_(object<R>(a, 0))); })
      .method("unionWithPoint",
              [](R& r, rt::Args a) { return self(r.unionWithPoint(object<BkPoint>(a, 0))); })
      .method("floor", [](R& r, rt::Args) { return self(r.floor()); })
      .method("ceil", [](R& r, rt::Args) { return self(r.ceil()); })
      .method("round", [](R& r, rt::Args) { return self(r.round()); })
      .method("overlaps", [](R& r, rt::Args a) { return rt::Dynamic(r.overlaps(object<R>(a, 0))); })
      .method("containsPoint",
              [](R& r, rt::Args a) { return rt::Dynamic(r.containsPoint(object<BkPoint>(a, 0))); })
      .method("intersection",
              [](R& r, rt::Args a) {
                return rt::Dynamic(r.intersection(object<R>(a, 0), object<R>(a, 1)));
              })
      .method("equals", [](R& r, rt::Args a) { return rt::Dynamic(r.equals(object<R>(a, 0))); })
      .method("toString", [](R& r, rt::Args) { return rt::Dynamic(r.toString()); })
      // A display-layer rectangle by name is any object with x, y, width and
      // height; copyToFlash fills the one given (a new rectangle when none).
      .method("copyFromFlash",
              [](R& r, rt::Args a) { return self(r.copyFromFlash(rectangleValue(given(a, 0) ? a[0] : rt::Dynamic()))); })
      .method("copyToFlash", [](R& r, rt::Args a) {
        const display::Rectangle copied = r.copyToFlash<display::Rectangle>();
        if (!given(a, 0)) return rectangleObject(copied);
        // The caller's own object is filled and handed back, so its identity is kept.
        writeRectangle(a[0], copied);
        return a[0];
      });
}

}  // namespace brindlekit
