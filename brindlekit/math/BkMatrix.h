#pragma once
// The engine's 2-D affine matrix: the display layer's matrix with rotations by
// multiples of 90 degrees that need no trigonometry (and so are exact), a
// rotation from a precomputed cosine and sine, and single-coordinate transforms.
// Every rotation is applied after the current transform and returns the matrix,
// so calls chain.
#include "display/geom/Matrix.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkMatrix : public display::Matrix, public rt::Object {
 public:
  BkMatrix() = default;
  BkMatrix(double a, double b, double c, double d, double tx, double ty) : display::Matrix(a, b, c, d, tx, ty) {}

  BkMatrix& rotateWithTrig(double cos, double sin);
  BkMatrix& rotateByPositive90();
  BkMatrix& rotateByNegative90();
  BkMatrix& rotateBy180();

  double transformX(double x, double y) const { return x * a + y * c + tx; }
  double transformY(double x, double y) const { return x * b + y * d + ty; }
};

}  // namespace brindlekit
