#pragma once

#include "display/geom/Point.h"

namespace display {

// A 2D affine transform: (x, y) -> (a·x + c·y + tx, b·x + d·y + ty).
struct Matrix {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double tx = 0;
  double ty = 0;

  Matrix() = default;
  Matrix(double a_, double b_, double c_, double d_, double tx_, double ty_)
      : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

  void identity() { *this = Matrix(); }
  void setTo(double na, double nb, double nc, double nd, double ntx, double nty) {
    a = na;
    b = nb;
    c = nc;
    d = nd;
    tx = ntx;
    ty = nty;
  }
  void copyFrom(const Matrix& other) { *this = other; }
  void translate(double dx, double dy) {
    tx += dx;
    ty += dy;
  }
  // Scales a, c, tx by sx and b, d, ty by sy (a scale applied after this transform).
  void scale(double sx, double sy) {
    a *= sx;
    c *= sx;
    tx *= sx;
    b *= sy;
    d *= sy;
    ty *= sy;
  }
  // Rotation by `radians` applied after this transform.
  void rotate(double radians);
  // This transform, then `m`. Inline: the renderer concatenates every quad
  // of a batch with the batch's matrix, twice a frame (the look for a fill
  // that hides what is under it, then the vertices); out of line, the call
  // and the stores it forced took about a seventh of the renderer's own time
  // on 2,000 small sprites.
  void concat(const Matrix& m) {
    const double na = a * m.a + b * m.c;
    const double nb = a * m.b + b * m.d;
    const double nc = c * m.a + d * m.c;
    const double nd = c * m.b + d * m.d;
    const double ntx = tx * m.a + ty * m.c + m.tx;
    const double nty = tx * m.b + ty * m.d + m.ty;
    setTo(na, nb, nc, nd, ntx, nty);
  }
  // The matrix of a gradient fill: maps the gradient square (−819.2 … 819.2 on
  // both axes) onto a box of width × height, rotated by `rotation` radians,
  // its top-left corner at (tx, ty).
  void createGradientBox(double width, double height, double rotation = 0, double tx = 0, double ty = 0);
  // Returns false (and leaves the matrix) when it cannot be inverted.
  bool invert();

  Point transformPoint(double x, double y) const { return Point(a * x + c * y + tx, b * x + d * y + ty); }
  Point deltaTransformPoint(double x, double y) const { return Point(a * x + c * y, b * x + d * y); }

  bool operator==(const Matrix&) const = default;
};

}  // namespace display
