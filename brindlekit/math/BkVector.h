#pragma once
// Vector operations on points. A vector is a pooled BkPoint; BkVector is a
// view over one (the vector the operations act on), writing it only through
// the point's setters so that a callback point reports every change.
//
//   BkVector(velocity).truncate(maxSpeed);
//   rt::Ref<BkPoint> n = BkVector(wall).rightNormal();
//
// Arguments named v, a, b or normal go back to the pool when weak, once read,
// except in the ...Weak variants. Degenerate input (zero or parallel
// directions) gives NaN rather than an error.
#include <cstdint>

#include "brindlekit/math/BkPoint.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkVector {
 public:
  static constexpr double EPSILON = 0.0000001;
  static constexpr double EPSILON_SQUARED = EPSILON * EPSILON;

  // The point pool's own get and weak: a vector is a point.
  static rt::Ref<BkPoint> get(double x = 0, double y = 0) { return BkPoint::get(x, y); }
  static rt::Ref<BkPoint> weak(double x = 0, double y = 0) { return BkPoint::weak(x, y); }

  explicit BkVector(rt::Ref<BkPoint> vector) : v_(std::move(vector)) {}

  const rt::Ref<BkPoint>& point() const { return v_; }

  double get_length() const;
  double set_length(double value);
  double get_lengthSquared() const;
  double get_radians() const;
  double set_radians(double value);
  double get_degrees() const;
  double set_degrees(double value);
  double get_dx() const;
  double get_dy() const;
  double get_rx() const { return -v_->y(); }
  double get_ry() const { return v_->x(); }
  double get_lx() const { return v_->y(); }
  double get_ly() const { return -v_->x(); }

  rt::Ref<BkPoint> clone(const rt::Ref<BkPoint>& vec = nullptr) const;
  rt::Ref<BkPoint> addNew(const rt::Ref<BkPoint>& v) const;
  rt::Ref<BkPoint> subtractNew(const rt::Ref<BkPoint>& v) const;
  rt::Ref<BkPoint> scaleNew(double k) const;
  rt::Ref<BkPoint> negateNew() const;
  rt::Ref<BkPoint> leftNormal(const rt::Ref<BkPoint>& vec = nullptr) const;
  rt::Ref<BkPoint> rightNormal(const rt::Ref<BkPoint>& vec = nullptr) const;
  rt::Ref<BkPoint> projectTo(const rt::Ref<BkPoint>& v, const rt::Ref<BkPoint>& proj = nullptr) const;
  // v is taken to be of unit length.
  rt::Ref<BkPoint> projectToNormalized(const rt::Ref<BkPoint>& v,
                                       const rt::Ref<BkPoint>& proj = nullptr) const;
  rt::Ref<BkPoint> projectToNormalizedWeak(const rt::Ref<BkPoint>& v,
                                           const rt::Ref<BkPoint>& proj = nullptr) const;
  // Where the line through a along this vector meets the line through b along v.
  rt::Ref<BkPoint> findIntersection(const rt::Ref<BkPoint>& a, const rt::Ref<BkPoint>& b,
                                    const rt::Ref<BkPoint>& v,
                                    const rt::Ref<BkPoint>& intersection = nullptr) const;
  // As findIntersection, for the segments a..a+vector and b..b+v (start excluded).
  rt::Ref<BkPoint> findIntersectionInBounds(const rt::Ref<BkPoint>& a, const rt::Ref<BkPoint>& b,
                                            const rt::Ref<BkPoint>& v,
                                            const rt::Ref<BkPoint>& intersection = nullptr) const;

  BkVector& negate();
  BkVector& normalize();
  BkVector& zero();
  BkVector& truncate(double max);
  BkVector& rotateByRadians(double rads);
  BkVector& rotateByDegrees(double degs);
  BkVector& rotateWithTrig(double sin, double cos);
  BkVector& bounce(const rt::Ref<BkPoint>& normal, double bounceCoeff = 1);
  BkVector& bounceWithFriction(const rt::Ref<BkPoint>& normal, double bounceCoeff = 1,
                               double friction = 0);

  double dotProduct(const rt::Ref<BkPoint>& v) const;
  double dotProductWeak(const rt::Ref<BkPoint>& v) const;
  double dotProdWithNormalizing(const rt::Ref<BkPoint>& v) const;
  double perpProduct(const rt::Ref<BkPoint>& v) const;
  double perpProductWeak(const rt::Ref<BkPoint>& v) const;
  double crossProductLength(const rt::Ref<BkPoint>& v) const;
  double crossProductLengthWeak(const rt::Ref<BkPoint>& v) const;
  bool isParallel(const rt::Ref<BkPoint>& v) const;
  bool isParallelWeak(const rt::Ref<BkPoint>& v) const;
  bool isPerpendicular(const rt::Ref<BkPoint>& v) const;
  double radiansBetween(const rt::Ref<BkPoint>& v) const;
  double degreesBetween(const rt::Ref<BkPoint>& v) const;
  double dist(const rt::Ref<BkPoint>& v) const;
  double distSquared(const rt::Ref<BkPoint>& v) const;
  // Which side of the line from this point to a the point b lies on: 1, -1,
  // or 0 on the line (and for NaN input).
  int32_t sign(const rt::Ref<BkPoint>& a, const rt::Ref<BkPoint>& b) const;
  double ratio(const rt::Ref<BkPoint>& a, const rt::Ref<BkPoint>& b,
               const rt::Ref<BkPoint>& v) const;
  double ratioWeak(const rt::Ref<BkPoint>& a, const rt::Ref<BkPoint>& b,
                   const rt::Ref<BkPoint>& v) const;
  bool isZero() const;
  bool isNormalized() const;
  bool isValid() const;

 private:
  double dot(const BkPoint& v) const { return v_->x() * v.x() + v_->y() * v.y(); }
  double cross(const BkPoint& v) const { return v_->x() * v.y() - v_->y() * v.x(); }
  static rt::Ref<BkPoint> orNew(const rt::Ref<BkPoint>& vec) { return vec ? vec : get(); }

  rt::Ref<BkPoint> v_;
};

}  // namespace brindlekit
