#pragma once
// The engine's mutable axis-aligned rectangle, recycled through a pool like
// BkPoint: BkRect::get / put, and BkRect::weak for a temporary that the first
// operation consuming it puts back. Width and height may be zero or negative;
// nothing normalises them.
//
// Rectangles live in cell stores (BkCellStore), one per thread that makes
// them (the asset-pack generator packs atlases on several threads): each
// rectangle takes exactly one 64-byte line, and rectangles made one after
// the other lie side by side. Subclasses of another size use the global heap.
#include <cstddef>
#include <string>

#include "brindlekit/util/BkPool.h"
#include "brindlekit/util/IBkPooled.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkCellStore;
class BkPoint;

class BkRect : public rt::Object, public IBkPooled {
 public:
  static rt::Ref<BkRect> get(double x = 0, double y = 0, double width = 0, double height = 0);
  static rt::Ref<BkRect> weak(double x = 0, double y = 0, double width = 0, double height = 0);
  static BkPool<BkRect>& get_pool();
  // The calling thread's store of rectangle cells.
  static BkCellStore& get_cells();

  explicit BkRect(double x = 0, double y = 0, double width = 0, double height = 0)
      : x(x), y(y), width(width), height(height) {}

  // A cell of the calling thread's store for a BkRect; any other size (a
  // subclass with fields of its own) comes from the global heap. A cell freed
  // on another thread joins that thread's store: blocks are never freed.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;

  // Plain fields: writing them calls nothing.
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool _weak = false;
  bool _inPool = false;

  // Makes the class reachable by name ("brindlekit.math.BkRect"); call once
  // at start-up.
  static void registerClass();

  double get_left() const { return x; }
  double get_right() const { return x + width; }
  double get_top() const { return y; }
  double get_bottom() const { return y + height; }
  bool get_isEmpty() const { return width == 0 || height == 0; }
  // Moving the left or top edge keeps the opposite edge where it was.
  double set_left(double value);
  double set_right(double value);
  double set_top(double value);
  double set_bottom(double value);

  void put() override;
  void putWeak();
  void destroy() override {}

  BkRect& set(double x = 0, double y = 0, double width = 0, double height = 0);
  BkRect& setSize(double width, double height);
  BkRect& setPosition(double x, double y);
  BkRect& offset(double dx, double dy);
  BkRect& copyFrom(const rt::Ref<BkRect>& rect);
  rt::Ref<BkRect> copyTo(const rt::Ref<BkRect>& rect) const;
  BkRect& fromTwoPoints(const rt::Ref<BkPoint>& point1, const rt::Ref<BkPoint>& point2);
  // The bounding rectangle of both (by name: "union").
  BkRect& union_(const rt::Ref<BkRect>& rect);
  BkRect& unionWithPoint(const rt::Ref<BkPoint>& point);
  BkRect& floor();
  BkRect& ceil();
  BkRect& round();

  // Display-layer rectangles: anything with public x, y, width, height fields.
  template <class FlashRect>
  BkRect& copyFromFlash(const FlashRect& rect) {
    return set(rect.x, rect.y, rect.width, rect.height);
  }
  template <class FlashRect>
  FlashRect& copyToFlash(FlashRect& rect) const {
    rect.x = x;
    rect.y = y;
    rect.width = width;
    rect.height = height;
    return rect;
  }
  template <class FlashRect>
  FlashRect copyToFlash() const {
    FlashRect rect{};
    return copyToFlash(rect);
  }

  // Strict on every edge: rectangles that only touch do not overlap.
  bool overlaps(const rt::Ref<BkRect>& rect) const;
  // Inclusive on every edge.
  bool containsPoint(const rt::Ref<BkPoint>& point) const;
  // Writes the overlap into result (a new pooled rectangle when null) and
  // returns it; without an overlap result keeps what it held.
  rt::Ref<BkRect> intersection(const rt::Ref<BkRect>& rect,
                               const rt::Ref<BkRect>& result = nullptr) const;
  bool equals(const rt::Ref<BkRect>& rect) const;
  virtual std::string toString() const;
};

}  // namespace brindlekit
