/*
 * Does point arithmetic in place and returns the same object, so calls chain. Points circulate
 * between callers and one pool: get hands one out with its flags cleared, put stores it again, and
 * weak marks a temporary that the consuming operation releases through putWeak. Consuming methods
 * read what they need from the argument first and release it last, because a pooled point may be
 * handed out again and overwritten. The last part exposes the class by name, wrapping each
 * operation in a function that unpacks its arguments.
 */
#include "brindlekit/math/BkPoint.h"

#include <cmath>
#include <typeinfo>

#include "brindlekit/math/BkMath.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/math/Int32.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "brindlekit/util/BkThreadCells.h"
#include "brindlekit/util/BkDebugText.h"
#include "brindlekit/math/DisplayValueArgs.h"
#include "brindlekit/util/BkPoolView.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

namespace {
constexpr double kPi = 3.141592653589793;
}  // namespace

BkCellStore& BkPoint::get_cells() { return BkThreadCells<BkPoint>::store(); }
void* BkPoint::operator new(std::size_t size) { return BkThreadCells<BkPoint>::take(size); }
void BkPoint::operator delete(void* memory, std::size_t size) noexcept { BkThreadCells<BkPoint>::give(memory, size); }

// A function-local static is built on the first call, so the pool is ready whichever initialiser
// asks for it first.
BkPool<BkPoint>& BkPoint::get_pool() {
  static BkPool<BkPoint> pool;
  return pool;
}

rt::Ref<BkPoint> BkPoint::get(double x, double y) {
  rt::Ref<BkPoint> point = get_pool().get();
  point->set(x, y);
  // A recycled point still carries the _inPool flag that put set. Left true, it would make the
  // next put return early and the point would never be stored again.
  point->_inPool = false;
  point->_weak = false;
  return point;
}

rt::Ref<BkPoint> BkPoint::weak(double x, double y) {
  rt::Ref<BkPoint> point = get(x, y);
  // Has to follow get, which clears the mark.
  point->_weak = true;
  return point;
}

void BkPoint::put() {
  // A point already stored is not stored twice; otherwise two later get calls could receive the
  // same object and overwrite each other's coordinates.
  if (_inPool) return;
  // Only objects owned through references can be pooled: the pool keeps a
  // reference, and dropping it would free a point that lives on the stack or
  // inside another object.
  if (refCount() == 0) return;
  // Clearing the mark here means a later putWeak on the stored point does nothing.
  _weak = false;
  _inPool = true;
  get_pool().putUnsafe(rt::refOf(this));
}

// Strong points pass through untouched, so consuming methods can call this on any argument without
// checking who owns it.
void BkPoint::putWeak() {
  if (_weak) put();
}

double BkPoint::set_x(double value) { return x_ = value; }

double BkPoint::set_y(double value) { return y_ = value; }

// A subclass's set_x runs while y still holds its old value; the pair is complete only once set_y
// has run.
BkPoint& BkPoint::add(double x, double y) {
  set_x(x_ + x);
  set_y(y_ + y);
  return *this;
}

BkPoint& BkPoint::addPoint(const rt::Ref<BkPoint>& point) {
  addPointWeak(point);
  // Released after both coordinates have been read, and only if weak; a strong argument stays with
  // the caller.
  point->putWeak();
  return *this;
}

// Each axis reads only its own coordinate, so a point may be added to itself: (3, 4) becomes (6,
// 8).
BkPoint& BkPoint::addPointWeak(const rt::Ref<BkPoint>& point) {
  set_x(x_ + point->x());
  set_y(y_ + point->y());
  return *this;
}

BkPoint& BkPoint::subtract(double x, double y) {
  set_x(x_ - x);
  set_y(y_ - y);
  return *this;
}

BkPoint& BkPoint::subtractPoint(const rt::Ref<BkPoint>& point) {
  subtractPointWeak(point);
  point->putWeak();
  return *this;
}

BkPoint& BkPoint::subtractPointWeak(const rt::Ref<BkPoint>& point) {
  set_x(x_ - point->x());
  set_y(y_ - point->y());
  return *this;
}

// Scales about the origin, not about some centre: (3, 4) by 2 gives (6, 8).
BkPoint& BkPoint::scale(double factor) {
  set_x(x_ * factor);
  set_y(y_ * factor);
  return *this;
}

// Copies the coordinates only; this point keeps its own weak and pool flags.
BkPoint& BkPoint::copyFrom(const rt::Ref<BkPoint>& point) {
  set_x(point->x());
  set_y(point->y());
  point->putWeak();
  return *this;
}

// Unlike copyFrom, this never releases the point passed in, since that is the result. With null,
// the result is a strong pooled point that the caller should put back.
rt::Ref<BkPoint> BkPoint::copyTo(const rt::Ref<BkPoint>& point) const {
  rt::Ref<BkPoint> target = point ? point : get();
  target->set_x(x_);
  target->set_y(y_);
  return target;
}

// Rounds toward negative infinity before the integer conversion, so -1.5 becomes -2, while ceil
// gives -1.
BkPoint& BkPoint::floor() {
  set_x(toInt32(std::floor(x_)));
  set_y(toInt32(std::floor(y_)));
  return *this;
}

BkPoint& BkPoint::ceil() {
  set_x(toInt32(std::ceil(x_)));
  set_y(toInt32(std::ceil(y_)));
  return *this;
}

BkPoint& BkPoint::round() {
  set_x(roundToInt32(x_));
  set_y(roundToInt32(y_));
  return *this;
}

BkPoint& BkPoint::rotate(const rt::Ref<BkPoint>& pivot, double degrees) {
  double radians = (kPi / 180) * degrees;
  double sin = BkMath::fastSin(radians);
  double cos = BkMath::fastCos(radians);
  // Both offsets are taken before set_x changes x, since the new y also depends on the old x. With
  // pivot (0, 0) and 90 degrees, (1, 0) goes to about (0, 1), which is downward on screen.
  double dx = x_ - pivot->x();
  double dy = y_ - pivot->y();
  set_x(cos * dx - sin * dy + pivot->x());
  set_y(cos * dy + sin * dx + pivot->y());
  pivot->putWeak();
  return *this;
}

bool BkPoint::inCoords(double rectX, double rectY, double rectWidth, double rectHeight) const {
  return BkMath::pointInCoordinates(x_, y_, rectX, rectY, rectWidth, rectHeight);
}

// The rectangle is dereferenced directly, so it must not be null.
bool BkPoint::inRect(const rt::Ref<BkRect>& rect) const {
  return BkMath::pointInBkRect(x_, y_, *rect);
}

// From (0, 0) to (3, 4) this gives 5. A weak argument is released once the differences are held in
// locals.
double BkPoint::distanceTo(const rt::Ref<BkPoint>& point) const {
  double dx = x_ - point->x();
  double dy = y_ - point->y();
  point->putWeak();
  return std::sqrt(dx * dx + dy * dy);
}

// A division-based arctangent, exact on the axes and diagonals.
double BkPoint::angleBetween(const rt::Ref<BkPoint>& point) const {
  double dx = point->x() - x_;
  double dy = point->y() - y_;
  point->putWeak();
  // Coinciding points would divide 0 by 0 below, so they get 0, the same value as straight up.
  if (dx == 0 && dy == 0) return 0;
  double c1 = kPi * 0.25;
  double c2 = 3 * c1;
  double ay = std::fabs(dy);
  // c1 is 45 degrees and c2 is 135. Each half-plane has its own ratio, whose denominator stays
  // positive once coinciding points are excluded. For dx 2 and dy 1 the ratio is 1/3, so the angle
  // is 45 - 15 = 30, where the true arctangent is about 26.6.
  double angle = dx >= 0 ? c1 - c1 * ((dx - ay) / (dx + ay)) : c2 - c1 * ((ay + dx) / (ay - dx));
  if (dy < 0) angle = -angle;
  double degrees = (180 / kPi) * angle;
  // Turns the zero direction from right to up and keeps the result above -180 and up to 180: right
  // (0) becomes 90, down (90) becomes 180, and left (180) becomes -90.
  return degrees > 90 ? degrees - 270 : degrees + 90;
}

bool BkPoint::equals(const rt::Ref<BkPoint>& point) const {
  // The result is kept in a local so that a weak argument is released only after the comparison,
  // whichever way it turns out.
  bool same = BkMath::equal(x_, point->x()) && BkMath::equal(y_, point->y());
  point->putWeak();
  return same;
}

std::string BkPoint::toString() const {
  return BkDebugText().add("x", x_).add("y", y_).text();
}

}  // namespace brindlekit

namespace brindlekit {

namespace {

// The point written into the object given by name, or a new point when none was.
rt::Dynamic flashPointResult(rt::Args a, const display::Point& point) {
  if (!reflection_args::given(a, 0)) return reflection_args::pointObject(point);
  reflection_args::writePoint(a[0], point);
  return a[0];
}

}  // namespace

namespace {

// Every read makes a new view object, but all of them look at the same pool.
rt::Dynamic poolView() { return rt::Dynamic(rt::make<BkPoolView<BkPoint>>(BkPoint::get_pool())); }

}  // namespace

void BkPoint::registerClass() {
  // A class already in the registry is left as it is, so repeated calls are harmless.
  if (rt::ClassRegistry::instance().classOf<BkPoint>()) return;
  using namespace reflection_args;
  using P = BkPoint;
  // The pool accessors below hand out instances of this view class, so it is registered together
  // with the point.
  BkPoolView<BkPoint>::registerClass("brindlekit.util.BkPool_brindlekit_math_BkPoint");
  rt::ClassBuilder<BkPoint>("brindlekit.math.BkPoint")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Made directly rather than taken from the pool, so it starts with both flags false; being
        // owned by a reference, it can still be put later.
        return rt::make<BkPoint>(number(a, 0), number(a, 1));
      })
      .accessor<&P::x, &P::set_x>("x")
      .accessor<&P::y, &P::set_y>("y")
      .field<&P::_weak>("_weak")
      .field<&P::_inPool>("_inPool")
      // The pool as a view of the class's own (a static that outlives it).
      .staticAccessor<&poolView>("_pool")
      .staticAccessor<&poolView>("pool")
      .staticMethod("get", [](rt::Args a) { return rt::Dynamic(get(number(a, 0), number(a, 1))); })
      .staticMethod("weak", [](rt::Args a) { return rt::Dynamic(weak(number(a, 0), number(a, 1))); })
      .method("put", [](P& p, rt::Args) { p.put(); return rt::Dynamic(); })
      .method("putWeak", [](P& p, rt::Args) { p.putWeak(); return rt::Dynamic(); })
      .method("destroy", [](P& p, rt::Args) { p.destroy(); return rt::Dynamic(); })
      .method("set", [](P& p, rt::Args a) { return self(p.set(number(a, 0), number(a, 1))); })
      .method("set_x", [](P& p, rt::Args a) { return rt::Dynamic(p.set_x(number(a, 0))); })
      .method("set_y", [](P& p, rt::Args a) { return rt::Dynamic(p.set_y(number(a, 0))); })
      .method("add", [](P& p, rt::Args a) { return self(p.add(number(a, 0), number(a, 1))); })
      .method("addPoint", [](P& p, rt::Args a) { return self(p.addPoint(object<P>(a, 0))); })
      .method("addPointWeak", [](P& p, rt::Args a) { return self(p.addPointWeak(object<P>(a, 0))); })
      .method("subtract", [](P& p, rt::Args a) { return self(p.subtract(number(a, 0), number(a, 1))); })
      .method("subtractPoint", [](P& p, rt::Args a) { return self(p.subtractPoint(object<P>(a, 0))); })
      .method("subtractPointWeak",
              [](P& p, rt::Args a) { return self(p.subtractPointWeak(object<P>(a, 0))); })
      .method("scale", [](P& p, rt::Args a) { return self(p.scale(number(a, 0))); })
      .method("copyFrom", [](P& p, rt::Args a) { return self(p.copyFrom(object<P>(a, 0))); })
      .method("copyTo", [](P& p, rt::Args a) { return rt::Dynamic(p.copyTo(object<P>(a, 0))); })
      .method("floor", [](P& p, rt::Args) { return self(p.floor()); })
      .method("ceil", [](P& p, rt::Args) { return self(p.ceil()); })
      .method("round", [](P& p, rt::Args) { return self(p.round()); })
      .method("rotate", [](P& p, rt::Args a) { return self(p.rotate(object<P>(a, 0), number(a, 1))); })
      .method("toVector", [](P& p, rt::Args) { return rt::Dynamic(p.toVector()); })
      .method("inCoords",
              [](P& p, rt::Args a) {
                return rt::Dynamic(p.inCoords(number(a, 0), number(a, 1), number(a, 2), number(a, 3)));
              })
      .method("inRect", [](P& p, rt::Args a) { return rt::Dynamic(p.inRect(object<BkRect>(a, 0))); })
      .method("distanceTo", [](P& p, rt::Args a) { return rt::Dynamic(p.distanceTo(object<P>(a, 0))); })
      .method("angleBetween",
              [](P& p, rt::Args a) { return rt::Dynamic(p.angleBetween(object<P>(a, 0))); })
      .method("equals", [](P& p, rt::Args a) { return rt::Dynamic(p.equals(object<P>(a, 0))); })
      .method("toString", [](P& p, rt::Args) { return rt::Dynamic(p.toString()); })
      // The display layer's points by name are any objects with x and y: the
      // result is the object given, changed in place (a new point when none).
      .method("copyFromFlash", [](P& p, rt::Args a) { return self(p.copyFromFlash(pointValue(given(a, 0) ? a[0] : rt::Dynamic()))); })
      .method("copyToFlash", [](P& p, rt::Args a) { return flashPointResult(a, p.copyToFlash<display::Point>()); })
      .method("addToFlash", [](P& p, rt::Args a) {
        // The sum is formed in a local value, so flashPointResult has to write it back for the
        // caller's object to change.
        display::Point point = pointValue(given(a, 0) ? a[0] : rt::Dynamic());
        return flashPointResult(a, p.addToFlash(point));
      })
      .method("subtractFromFlash", [](P& p, rt::Args a) {
        // This point is taken away from the given one, not the reverse: (3, 4) applied to (1, 1)
        // leaves (-2, -3).
        display::Point point = pointValue(given(a, 0) ? a[0] : rt::Dynamic());
        return flashPointResult(a, p.subtractFromFlash(point));
      })
      .method("transform", [](P& p, rt::Args a) { return self(p.transform(matrixValue(given(a, 0) ? a[0] : rt::Dynamic()))); });
}

}  // namespace brindlekit
