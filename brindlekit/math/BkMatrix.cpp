/*
 * Rotates the matrix in place: each method passes all six new values to one setTo call, so every
 * term is computed from the old fields.
 */
#include "brindlekit/math/BkMatrix.h"

namespace brindlekit {

BkMatrix& BkMatrix::rotateWithTrig(double cos, double sin) {
  setTo(a * cos - b * sin, b * cos + a * sin, c * cos - d * sin, d * cos + c * sin, tx * cos - ty * sin,
        ty * cos + tx * sin);
  return *this;
}

// Same as rotateWithTrig with cos 0 and sin 1: (1, 0) maps to (0, 1).
BkMatrix& BkMatrix::rotateByPositive90() {
  setTo(-b, a, -d, c, -ty, tx);
  return *this;
}

BkMatrix& BkMatrix::rotateByNegative90() {
  setTo(b, -a, d, -c, ty, -tx);
  return *this;
}

BkMatrix& BkMatrix::rotateBy180() {
  setTo(-a, -b, -c, -d, -tx, -ty);
  return *this;
}

}  // namespace brindlekit
