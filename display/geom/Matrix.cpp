/*
 * Gives the affine transform its rotation, gradient mapping and inversion, each working out its
 * new coefficients before any of the old ones is overwritten.
 */
#include "display/geom/Matrix.h"

#include <cmath>

namespace display {

void Matrix::rotate(double radians) {
  const double cs = std::cos(radians);
  const double sn = std::sin(radians);
  concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::createGradientBox(double width, double height, double rotation, double tx_, double ty_) {
  constexpr double kGradientSize = 1638.4;
  const double cs = std::cos(rotation);
  const double sn = std::sin(rotation);
  // Unrotated with width 100, the gradient's left edge maps to −819.2 · 100 / 1638.4 = −50, and
  // the added half width brings it to tx_.
  setTo(cs * width / kGradientSize, sn * height / kGradientSize, -sn * width / kGradientSize,
        cs * height / kGradientSize, tx_ + width / 2, ty_ + height / 2);
}

bool Matrix::invert() {
  const double det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) return false;
  const double na = d / det;
  const double nb = -b / det;
  const double nc = -c / det;
  const double nd = a / det;
  const double ntx = -(na * tx + nc * ty);
  const double nty = -(nb * tx + nd * ty);
  setTo(na, nb, nc, nd, ntx, nty);
  return true;
}

}  // namespace display
