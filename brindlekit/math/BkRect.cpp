#include "brindlekit/math/BkRect.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/math/BkMath.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/Int32.h"
#include "brindlekit/util/BkDebugText.h"

namespace brindlekit {

BkPool<BkRect>& BkRect::get_pool() {
  static BkPool<BkRect> pool;
  return pool;
}

rt::Ref<BkRect> BkRect::get(double x, double y, double width, double height) {
  rt::Ref<BkRect> rect = get_pool().get();
  rect->set(x, y, width, height);
  rect->_inPool = false;
  rect->_weak = false;
  return rect;
}

rt::Ref<BkRect> BkRect::weak(double x, double y, double width, double height) {
  rt::Ref<BkRect> rect = get(x, y, width, height);
  rect->_weak = true;
  return rect;
}

double BkRect::set_left(double value) {
  width -= value - x;
  return x = value;
}

double BkRect::set_right(double value) {
  width = value - x;
  return value;
}

double BkRect::set_top(double value) {
  height -= value - y;
  return y = value;
}

double BkRect::set_bottom(double value) {
  height = value - y;
  return value;
}

void BkRect::put() {
  if (_inPool) return;
  _weak = false;
  _inPool = true;
  get_pool().putUnsafe(rt::refOf(this));
}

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
  rect->putWeak();
  return *this;
}

rt::Ref<BkRect> BkRect::copyTo(const rt::Ref<BkRect>& rect) const {
  rect->set(x, y, width, height);
  return rect;
}

BkRect& BkRect::fromTwoPoints(const rt::Ref<BkPoint>& point1, const rt::Ref<BkPoint>& point2) {
  double minX = std::min(point1->x(), point2->x());
  double minY = std::min(point1->y(), point2->y());
  double maxX = std::max(point1->x(), point2->x());
  double maxY = std::max(point1->y(), point2->y());
  point1->putWeak();
  point2->putWeak();
  return set(minX, minY, maxX - minX, maxY - minY);
}

BkRect& BkRect::union_(const rt::Ref<BkRect>& rect) {
  double minX = std::min(x, rect->x);
  double minY = std::min(y, rect->y);
  double maxX = std::max(get_right(), rect->get_right());
  double maxY = std::max(get_bottom(), rect->get_bottom());
  rect->putWeak();
  return set(minX, minY, maxX - minX, maxY - minY);
}

BkRect& BkRect::unionWithPoint(const rt::Ref<BkPoint>& point) {
  double minX = std::min(x, point->x());
  double minY = std::min(y, point->y());
  double maxX = std::max(get_right(), point->x());
  double maxY = std::max(get_bottom(), point->y());
  point->putWeak();
  return set(minX, minY, maxX - minX, maxY - minY);
}

BkRect& BkRect::floor() {
  return set(toInt32(std::floor(x)), toInt32(std::floor(y)), toInt32(std::floor(width)),
             toInt32(std::floor(height)));
}

BkRect& BkRect::ceil() {
  return set(toInt32(std::ceil(x)), toInt32(std::ceil(y)), toInt32(std::ceil(width)),
             toInt32(std::ceil(height)));
}

BkRect& BkRect::round() {
  return set(roundToInt32(x), roundToInt32(y), roundToInt32(width), roundToInt32(height));
}

bool BkRect::overlaps(const rt::Ref<BkRect>& rect) const {
  bool result = rect->get_right() > x && get_right() > rect->x && rect->get_bottom() > y &&
                get_bottom() > rect->y;
  rect->putWeak();
  return result;
}

bool BkRect::containsPoint(const rt::Ref<BkPoint>& point) const {
  bool result = BkMath::pointInBkRect(point->x(), point->y(), *this);
  point->putWeak();
  return result;
}

rt::Ref<BkRect> BkRect::intersection(const rt::Ref<BkRect>& rect,
                                     const rt::Ref<BkRect>& result) const {
  rt::Ref<BkRect> target = result ? result : get();
  double x0 = std::max(rect->x, x);
  double x1 = std::min(rect->get_right(), get_right());
  double y0 = std::max(rect->y, y);
  double y1 = std::min(rect->get_bottom(), get_bottom());
  rect->putWeak();
  if (x0 >= x1 || y0 >= y1) return target;
  target->set(x0, y0, x1 - x0, y1 - y0);
  return target;
}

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
