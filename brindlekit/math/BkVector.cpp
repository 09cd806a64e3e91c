/*
 * Treats a point as a vector from the origin and does the vector arithmetic on it. A BkVector
 * works through v_, so its changing methods alter the wrapped point itself, while those returning
 * a point write to a separate result. Point arguments are usually put back with putWeak() after
 * their last read; the variants with Weak in their name leave that to the caller, which lets a
 * method use them and go on reading the same arguments. Where two lines have no usable crossing,
 * the answer is NaN.
 */
#include "brindlekit/math/BkVector.h"

#include <cmath>
#include <limits>

namespace brindlekit {

namespace {

constexpr double kPi = 3.141592653589793;
// Marks a missing result. NaN compares unequal even to itself, so it has to be tested with
// std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double squaredLength(double x, double y) { return x * x + y * y; }

}  // namespace

double BkVector::get_length() const { return std::sqrt(get_lengthSquared()); }

// Keeps the direction: (3, 4) set to 10 becomes (6, 8), and a negative value turns the vector
// round. A zero vector has no direction and stays as it is, though the value is still returned.
double BkVector::set_length(double value) {
  if (isZero()) return value;
  // Taken before either coordinate is written, since both new ones depend on it.
  double angle = std::atan2(v_->y(), v_->x());
  v_->set_x(std::cos(angle) * value);
  v_->set_y(std::sin(angle) * value);
  return value;
}

double BkVector::get_lengthSquared() const { return squaredLength(v_->x(), v_->y()); }

// From -pi to pi, and 0 for a zero vector.
double BkVector::get_radians() const { return isZero() ? 0 : std::atan2(v_->y(), v_->x()); }

double BkVector::set_radians(double value) {
  // Read first, because set_x would already change it. A vector of length 0 stays at the origin,
  // so no angle can be stored in it.
  double length = get_length();
  v_->set_x(std::cos(value) * length);
  v_->set_y(std::sin(value) * length);
  return value;
}

double BkVector::get_degrees() const { return (180 / kPi) * get_radians(); }

double BkVector::set_degrees(double value) {
  set_radians((kPi / 180) * value);
  return value;
}

// The x part of the unit vector, 0.6 for (3, 4); the zero check avoids dividing by a length of 0.
double BkVector::get_dx() const { return isZero() ? 0 : v_->x() / get_length(); }

double BkVector::get_dy() const { return isZero() ? 0 : v_->y() / get_length(); }

rt::Ref<BkPoint> BkVector::clone(const rt::Ref<BkPoint>& vec) const {
  rt::Ref<BkPoint> copy = orNew(vec);
  copy->set(v_->x(), v_->y());
  return copy;
}

// Works on a copy, so the wrapped point keeps its value.
rt::Ref<BkPoint> BkVector::addNew(const rt::Ref<BkPoint>& v) const {
  rt::Ref<BkPoint> copy = clone();
  copy->addPoint(v);
  return copy;
}

rt::Ref<BkPoint> BkVector::subtractNew(const rt::Ref<BkPoint>& v) const {
  rt::Ref<BkPoint> copy = clone();
  copy->subtractPoint(v);
  return copy;
}

rt::Ref<BkPoint> BkVector::scaleNew(double k) const {
  rt::Ref<BkPoint> copy = clone();
  copy->scale(k);
  return copy;
}

rt::Ref<BkPoint> BkVector::negateNew() const {
  rt::Ref<BkPoint> copy = clone();
  // The temporary wrapper writes through to copy, so the negated values remain after it is gone.
  BkVector(copy).negate();
  return copy;
}

// Turns (x, y) into (y, -x): (1, 0) gives (0, -1), which points up where y grows downwards.
rt::Ref<BkPoint> BkVector::leftNormal(const rt::Ref<BkPoint>& vec) const {
  rt::Ref<BkPoint> normal = orNew(vec);
  double x = v_->x(), y = v_->y();
  normal->set(y, -x);
  return normal;
}

rt::Ref<BkPoint> BkVector::rightNormal(const rt::Ref<BkPoint>& vec) const {
  rt::Ref<BkPoint> normal = orNew(vec);
  // Both coordinates are read before the result is written, so vec may be the wrapped point
  // itself.
  double x = v_->x(), y = v_->y();
  normal->set(-y, x);
  return normal;
}

// Dividing by the squared length means v need not be a unit vector: (3, 4) onto (2, 0) has s = 6 /
// 4 = 1.5 and gives (3, 0). A zero v makes s 0 / 0, so both coordinates become NaN.
rt::Ref<BkPoint> BkVector::projectTo(const rt::Ref<BkPoint>& v,
                                     const rt::Ref<BkPoint>& proj) const {
  rt::Ref<BkPoint> result = orNew(proj);
  double s = dot(*v) / squaredLength(v->x(), v->y());
  result->set(s * v->x(), s * v->y());
  v->putWeak();
  return result;
}

rt::Ref<BkPoint> BkVector::projectToNormalized(const rt::Ref<BkPoint>& v,
                                               const rt::Ref<BkPoint>& proj) const {
  rt::Ref<BkPoint> result = projectToNormalizedWeak(v, proj);
  v->putWeak();
  return result;
}

// Skips the division, so v must have length 1. (3, 4) onto (1, 0) gives (3, 0), but onto (2, 0) it
// would give (12, 0).
rt::Ref<BkPoint> BkVector::projectToNormalizedWeak(const rt::Ref<BkPoint>& v,
                                                   const rt::Ref<BkPoint>& proj) const {
  rt::Ref<BkPoint> result = orNew(proj);
  double d = dot(*v);
  result->set(d * v->x(), d * v->y());
  return result;
}

// Crosses two endless lines, one through a along this vector and one through b along v. With a (0,
// 0), this vector (4, 0), b (2, -1) and v (0, 2), t is 0.5 and the point is (2, 0). Parallel or
// zero vectors give (NaN, NaN).
rt::Ref<BkPoint> BkVector::findIntersection(const rt::Ref<BkPoint>& a, const rt::Ref<BkPoint>& b,
                                            const rt::Ref<BkPoint>& v,
                                            const rt::Ref<BkPoint>& intersection) const {
  // The Weak form is used because a is read again below; all three are put back at the end.
  double t = ratioWeak(a, b, v);
  rt::Ref<BkPoint> result = orNew(intersection);
  if (std::isnan(t)) {
    result->set(kNaN, kNaN);
  } else {
    result->set(v_->x() * t + a->x(), v_->y() * t + a->y());
  }
  a->putWeak();
  b->putWeak();
  v->putWeak();
  return result;
}

// Crosses two segments, a to a plus this vector and b to b plus v. t1 is the position along the
// first and t2 along the second, and both must lie above 0 and up to 1. A crossing exactly at a
// start therefore does not count, while one at an end does.
rt::Ref<BkPoint> BkVector::findIntersectionInBounds(const rt::Ref<BkPoint>& a,
                                                    const rt::Ref<BkPoint>& b,
                                                    const rt::Ref<BkPoint>& v,
                                                    const rt::Ref<BkPoint>& intersection) const {
  rt::Ref<BkPoint> result = orNew(intersection);
  double t1 = ratioWeak(a, b, v);
  double t2 = kNaN;
  double denominator = v_->x() * v->y() - v_->y() * v->x();
  // Repeats the conditions of ratioWeak(), so the division by denominator happens only when it is
  // clearly not 0.
  if (!(std::fabs(v->x() * v_->y() - v->y() * v_->x()) < EPSILON_SQUARED ||
        squaredLength(v->x(), v->y()) < EPSILON_SQUARED || get_lengthSquared() < EPSILON_SQUARED)) {
    double wx = a->x() - b->x();
    double wy = a->y() - b->y();
    t2 = (v_->x() * wy - v_->y() * wx) / denominator;
  }
  bool inside = !std::isnan(t1) && !std::isnan(t2) && t1 > 0 && t1 <= 1 && t2 > 0 && t2 <= 1;
  if (inside) {
    result->set(v_->x() * t1 + a->x(), v_->y() * t1 + a->y());
  } else {
    result->set(kNaN, kNaN);
  }
  a->putWeak();
  b->putWeak();
  v->putWeak();
  return result;
}

BkVector& BkVector::negate() {
  v_->set_x(v_->x() * -1);
  v_->set_y(v_->y() * -1);
  return *this;
}

BkVector& BkVector::normalize() {
  // A zero vector is left alone, as 1 / 0 would turn it into NaN.
  if (!isZero()) v_->scale(1 / get_length());
  return *this;
}

BkVector& BkVector::zero() {
  v_->set_y(0);
  v_->set_x(0);
  return *this;
}

// Only shortens: (3, 4) with a max of 2 becomes (1.2, 1.6), and with a max of 10 keeps its length
// of 5.
BkVector& BkVector::truncate(double max) {
  if (!isZero()) set_length(std::min(max, get_length()));
  return *this;
}

BkVector& BkVector::rotateByRadians(double rads) {
  double s = std::sin(rads);
  double c = std::cos(rads);
  // Kept because set_x overwrites the x that the new y still needs. A quarter turn takes (1, 0) to
  // (0, 1).
  double oldX = v_->x();
  v_->set_x(oldX * c - s * v_->y());
  v_->set_y(oldX * s + c * v_->y());
  return *this;
}

BkVector& BkVector::rotateByDegrees(double degs) { return rotateByRadians((kPi / 180) * degs); }

// Takes a sine and cosine already worked out, which saves computing them again when many vectors
// turn by one angle. They must belong to the same angle, or the length changes as well.
BkVector& BkVector::rotateWithTrig(double sin, double cos) {
  double oldX = v_->x();
  v_->set_x(cos * oldX - sin * v_->y());
  v_->set_y(cos * v_->y() + sin * oldX);
  return *this;
}

// Needs a unit normal. For (3, 4) on a normal of (0, -1), a coefficient of 1 gives d = 2 * -4 = -8
// and the mirrored (3, -4); a coefficient of 0 gives (3, 0), which slides along the surface.
BkVector& BkVector::bounce(const rt::Ref<BkPoint>& normal, double bounceCoeff) {
  double d = (1 + bounceCoeff) * dot(*normal);
  v_->set_x(v_->x() - d * normal->x());
  v_->set_y(v_->y() - d * normal->y());
  normal->putWeak();
  return *this;
}

// Splits the vector into a part along the surface and a part across it, then scales each. The
// friction value is the share of sliding speed kept: 1 keeps it all, 0 stops it. For (3, 4),
// normal (0, -1), bounce 0.5 and friction 0.9 the result is (2.7, -2).
BkVector& BkVector::bounceWithFriction(const rt::Ref<BkPoint>& normal, double bounceCoeff,
                                       double friction) {
  // Tangent: the right normal of the surface normal; both taken as unit length.
  double tx = -normal->y(), ty = normal->x();
  double along = v_->x() * tx + v_->y() * ty;
  double across = dot(*normal);
  double p1x = along * tx, p1y = along * ty;
  double p2x = across * normal->x(), p2y = across * normal->y();
  v_->set_x(-p2x * bounceCoeff + p1x * friction);
  v_->set_y(-p2y * bounceCoeff + p1y * friction);
  normal->putWeak();
  return *this;
}

double BkVector::dotProduct(const rt::Ref<BkPoint>& v) const {
  double result = dot(*v);
  v->putWeak();
  return result;
}

double BkVector::dotProductWeak(const rt::Ref<BkPoint>& v) const { return dot(*v); }

// Scales a local copy of v to length 1, so v itself is not changed. The result is the signed
// length of this vector along v: (3, 4) against (2, 0) gives 3. A v close to zero is used
// unscaled.
double BkVector::dotProdWithNormalizing(const rt::Ref<BkPoint>& v) const {
  double ux = v->x(), uy = v->y();
  bool zero = std::fabs(ux) < EPSILON && std::fabs(uy) < EPSILON;
  if (!zero) {
    double inverse = 1 / std::sqrt(squaredLength(ux, uy));
    ux *= inverse;
    uy *= inverse;
  }
  v->putWeak();
  return v_->x() * ux + v_->y() * uy;
}

double BkVector::perpProduct(const rt::Ref<BkPoint>& v) const {
  double result = perpProductWeak(v);
  v->putWeak();
  return result;
}

double BkVector::perpProductWeak(const rt::Ref<BkPoint>& v) const {
  return v_->y() * v->x() - v_->x() * v->y();
}

double BkVector::crossProductLength(const rt::Ref<BkPoint>& v) const {
  double result = cross(*v);
  v->putWeak();
  return result;
}

double BkVector::crossProductLengthWeak(const rt::Ref<BkPoint>& v) const { return cross(*v); }

bool BkVector::isParallel(const rt::Ref<BkPoint>& v) const {
  bool result = isParallelWeak(v);
  v->putWeak();
  return result;
}

// The limit applies to the product, not to the angle, so short vectors pass more easily than long
// ones.
bool BkVector::isParallelWeak(const rt::Ref<BkPoint>& v) const {
  return std::fabs(cross(*v)) < EPSILON_SQUARED;
}

bool BkVector::isPerpendicular(const rt::Ref<BkPoint>& v) const {
  bool result = std::fabs(dot(*v)) < EPSILON_SQUARED;
  v->putWeak();
  return result;
}

// Gives 0 to pi without saying which way to turn; (1, 0) and (0, 2) give pi / 2. A zero vector on
// either side leads to 0 / 0 and so to NaN.
double BkVector::radiansBetween(const rt::Ref<BkPoint>& v) const {
  double result = std::acos(dot(*v) / (get_length() * std::sqrt(squaredLength(v->x(), v->y()))));
  v->putWeak();
  return result;
}

double BkVector::degreesBetween(const rt::Ref<BkPoint>& v) const {
  // radiansBetween() already puts v back, so it is not done again here.
  return (180 / kPi) * radiansBetween(v);
}

double BkVector::dist(const rt::Ref<BkPoint>& v) const { return std::sqrt(distSquared(v)); }

// Leaves out the square root, which is enough for comparing distances or testing against a squared
// radius.
double BkVector::distSquared(const rt::Ref<BkPoint>& v) const {
  double result = squaredLength(v->x() - v_->x(), v->y() - v_->y());
  v->putWeak();
  return result;
}

// Tells on which side of the line from a to b the wrapped point lies. For (0, 0) with a (1, 0) and
// b (0, 1), f is 1 and so is the result; swapping a and b gives -1.
int32_t BkVector::sign(const rt::Ref<BkPoint>& a, const rt::Ref<BkPoint>& b) const {
  double f = (a->x() - v_->x()) * (b->y() - v_->y()) - (a->y() - v_->y()) * (b->x() - v_->x());
  a->putWeak();
  b->putWeak();
  // NaN is caught here because it would fail f > 0 below and come out as -1.
  if (f == 0 || std::isnan(f)) return 0;
  return f > 0 ? 1 : -1;
}

double BkVector::ratio(const rt::Ref<BkPoint>& a, const rt::Ref<BkPoint>& b,
                       const rt::Ref<BkPoint>& v) const {
  double t = ratioWeak(a, b, v);
  a->putWeak();
  b->putWeak();
  v->putWeak();
  return t;
}

// Finds how many times this vector must be laid off from a to reach the line through b along v.
// Taking the cross product with v removes the unknown distance along that line, leaving one
// division. Parallel or near-zero vectors have no such number and return NaN.
double BkVector::ratioWeak(const rt::Ref<BkPoint>& a, const rt::Ref<BkPoint>& b,
                           const rt::Ref<BkPoint>& v) const {
  if (isParallelWeak(v) || get_lengthSquared() < EPSILON_SQUARED ||
      squaredLength(v->x(), v->y()) < EPSILON_SQUARED) {
    return kNaN;
  }
  double wx = b->x() - a->x();
  double wy = b->y() - a->y();
  return (v->x() * wy - v->y() * wx) / (v->x() * v_->y() - v->y() * v_->x());
}

// Each coordinate is tested against EPSILON on its own, so no root is needed.
bool BkVector::isZero() const {
  return std::fabs(v_->x()) < EPSILON && std::fabs(v_->y()) < EPSILON;
}

bool BkVector::isNormalized() const {
  return std::fabs(get_lengthSquared() - 1) < EPSILON_SQUARED;
}

// False for NaN as well as infinity, so it also recognises the result of a search that found no
// intersection.
bool BkVector::isValid() const { return std::isfinite(v_->x()) && std::isfinite(v_->y()); }

}  // namespace brindlekit
