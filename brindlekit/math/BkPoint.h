#pragma once
// The engine's mutable 2-D point, recycled through a pool.
//
// Take points with BkPoint::get and hand them back with put(). A point taken
// with BkPoint::weak is a temporary: the first operation that consumes it as an
// argument puts it back (through putWeak), so a caller can write
//   position->addPoint(BkPoint::weak(1, 2));
// without keeping a reference. The ...Weak variants leave their argument alone.
//
// Every write of x and y goes through the virtual set_x / set_y, x before y,
// so that a subclass (BkCallbackPoint) sees each change; the coordinates are
// therefore private and read through x() and y().
//
// Points live in cell stores, one per thread that makes them
// (BkThreadCells): points made one after the other lie back to back, so an
// object's points, made together in its set-up, share cache lines.
// Subclasses of another size use the global heap.
#include <cstddef>
#include <string>

#include "brindlekit/util/BkExactType.h"
#include "brindlekit/util/BkPool.h"
#include "brindlekit/util/IBkPooled.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkCellStore;
class BkRect;

class BkPoint : public rt::Object, public IBkPooled {
 public:
  // Most recently stored point, or a new one, set to (x, y); strong.
  static rt::Ref<BkPoint> get(double x = 0, double y = 0);
  // As get, but marked weak.
  static rt::Ref<BkPoint> weak(double x = 0, double y = 0);
  static BkPool<BkPoint>& get_pool();
  // The calling thread's store of point cells.
  static BkCellStore& get_cells();

  // Not from the pool, but put() may add it to the pool later. The values are
  // stored directly: a subclass's set would run before it is built.
  explicit BkPoint(double x = 0, double y = 0) : x_(x), y_(y) {}

  // A cell of the point store for a BkPoint; any other size (a subclass
  // with fields of its own) comes from the global heap. The destructor is
  // virtual, so delete passes the size of the object's own class.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;

  double x() const { return x_; }
  double y() const { return y_; }

  void put() override;
  void putWeak();
  void destroy() override {}

  // Inline (below): a caller that has made sure the point is exactly a
  // BkPoint calls BkPoint::set and gets the two stores, without a call.
  virtual BkPoint& set(double x = 0, double y = 0);
  virtual double set_x(double value);
  virtual double set_y(double value);

  BkPoint& add(double x = 0, double y = 0);
  BkPoint& addPoint(const rt::Ref<BkPoint>& point);
  BkPoint& addPointWeak(const rt::Ref<BkPoint>& point);
  BkPoint& subtract(double x = 0, double y = 0);
  BkPoint& subtractPoint(const rt::Ref<BkPoint>& point);
  BkPoint& subtractPointWeak(const rt::Ref<BkPoint>& point);
  BkPoint& scale(double factor);
  BkPoint& copyFrom(const rt::Ref<BkPoint>& point);
  // Writes this point into point (a new pooled point when null) and returns it.
  rt::Ref<BkPoint> copyTo(const rt::Ref<BkPoint>& point = nullptr) const;

  // Display-layer points: anything with public x and y fields.
  template <class FlashPoint>
  BkPoint& copyFromFlash(const FlashPoint& point) {
    return set(point.x, point.y);
  }
  template <class FlashPoint>
  FlashPoint& copyToFlash(FlashPoint& point) const {
    point.x = x_;
    point.y = y_;
    return point;
  }
  template <class FlashPoint>
  FlashPoint copyToFlash() const {
    FlashPoint point{};
    return copyToFlash(point);
  }
  template <class FlashPoint>
  FlashPoint& addToFlash(FlashPoint& point) const {
    point.x += x_;
    point.y += y_;
    return point;
  }
  template <class FlashPoint>
  FlashPoint& subtractFromFlash(FlashPoint& point) const {
    point.x -= x_;
    point.y -= y_;
    return point;
  }
  // Any affine matrix with public a, b, c, d, tx, ty fields.
  template <class Matrix>
  BkPoint& transform(const Matrix& m) {
    double px = x_;
    double py = y_;
    return set(px * m.a + py * m.c + m.tx, px * m.b + py * m.d + m.ty);
  }

  // Each coordinate rounded, then converted to a 32-bit integer.
  BkPoint& floor();
  BkPoint& ceil();
  BkPoint& round();
  // Clockwise on screen for positive degrees, about the pivot; uses the fast sine.
  BkPoint& rotate(const rt::Ref<BkPoint>& pivot, double degrees);

  // A new pooled point with this point's coordinates, for vector work (BkVector).
  rt::Ref<BkPoint> toVector() const { return get(x_, y_); }

  bool inCoords(double rectX, double rectY, double rectWidth, double rectHeight) const;
  // The rectangle stays with the caller even when weak.
  bool inRect(const rt::Ref<BkRect>& rect) const;
  double distanceTo(const rt::Ref<BkPoint>& point) const;
  // Degrees, 0 pointing up the screen and growing clockwise; a fast
  // approximation (up to about 4 degrees off between axes and diagonals).
  double angleBetween(const rt::Ref<BkPoint>& point) const;
  bool equals(const rt::Ref<BkPoint>& point) const;
  virtual std::string toString() const;

  bool _weak = false;
  bool _inPool = false;

  // Makes the class reachable by name ("brindlekit.math.BkPoint"); call once
  // at start-up, before the classes that derive from it.
  static void registerClass();

 private:
  double x_ = 0;
  double y_ = 0;
};

inline BkPoint& BkPoint::set(double x, double y) {
  // A plain point's setters only store; the hot paths set thousands of
  // scratch points a frame, so they skip the two calls. Subclasses, whose
  // setters may do more, take the setters.
  if (isExactly<BkPoint>(*this)) {
    x_ = x;
    y_ = y;
    return *this;
  }
  set_x(x);
  set_y(y);
  return *this;
}

}  // namespace brindlekit
