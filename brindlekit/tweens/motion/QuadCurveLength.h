#pragma once
// Arc length of a quadratic Bézier curve, shared by the quadratic motion and
// the quadratic path.
namespace brindlekit {

class QuadCurveLength {
 public:
  QuadCurveLength() = delete;
  // The closed form; where it breaks down (the three points on one line, so
  // it divides by zero or takes the logarithm of zero) the length is
  // integrated numerically instead, so the result is always finite.
  static double of(double startX, double startY, double controlX, double controlY,
                   double endX, double endY);
};

}  // namespace brindlekit
