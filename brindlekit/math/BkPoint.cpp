#include "brindlekit/math/BkPoint.h"

#include <cmath>

#include "brindlekit/math/BkMath.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/math/Int32.h"
#include "brindlekit/util/BkDebugText.h"

namespace brindlekit {

namespace {
constexpr double kPi = 3.141592653589793;
}

BkPool<BkPoint>& BkPoint::get_pool() {
  static BkPool<BkPoint> pool;
  return pool;
}

rt::Ref<BkPoint> BkPoint::get(double x, double y) {
  rt::Ref<BkPoint> point = get_pool().get();
  point->set(x, y);
  point->_inPool = false;
  point->_weak = false;
  return point;
}

rt::Ref<BkPoint> BkPoint::weak(double x, double y) {
  rt::Ref<BkPoint> point = get(x, y);
  point->_weak = true;
  return point;
}

void BkPoint::put() {
  if (_inPool) return;
  _weak = false;
  _inPool = true;
  get_pool().putUnsafe(rt::refOf(this));
}

void BkPoint::putWeak() {
  if (_weak) put();
}

BkPoint& BkPoint::set(double x, double y) {
  set_x(x);
  set_y(y);
  return *this;
}

double BkPoint::set_x(double value) { return x_ = value; }

double BkPoint::set_y(double value) { return y_ = value; }

BkPoint& BkPoint::add(double x, double y) {
  set_x(x_ + x);
  set_y(y_ + y);
  return *this;
}

BkPoint& BkPoint::addPoint(const rt::Ref<BkPoint>& point) {
  addPointWeak(point);
  point->putWeak();
  return *this;
}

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

BkPoint& BkPoint::scale(double factor) {
  set_x(x_ * factor);
  set_y(y_ * factor);
  return *this;
}

BkPoint& BkPoint::copyFrom(const rt::Ref<BkPoint>& point) {
  set_x(point->x());
  set_y(point->y());
  point->putWeak();
  return *this;
}

rt::Ref<BkPoint> BkPoint::copyTo(const rt::Ref<BkPoint>& point) const {
  rt::Ref<BkPoint> target = point ? point : get();
  target->set_x(x_);
  target->set_y(y_);
  return target;
}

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

bool BkPoint::inRect(const rt::Ref<BkRect>& rect) const {
  return BkMath::pointInBkRect(x_, y_, *rect);
}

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
  if (dx == 0 && dy == 0) return 0;
  double c1 = kPi * 0.25;
  double c2 = 3 * c1;
  double ay = std::fabs(dy);
  double angle = dx >= 0 ? c1 - c1 * ((dx - ay) / (dx + ay)) : c2 - c1 * ((ay + dx) / (ay - dx));
  if (dy < 0) angle = -angle;
  double degrees = (180 / kPi) * angle;
  return degrees > 90 ? degrees - 270 : degrees + 90;
}

bool BkPoint::equals(const rt::Ref<BkPoint>& point) const {
  bool same = BkMath::equal(x_, point->x()) && BkMath::equal(y_, point->y());
  point->putWeak();
  return same;
}

std::string BkPoint::toString() const {
  return BkDebugText().add("x", x_).add("y", y_).text();
}

}  // namespace brindlekit
