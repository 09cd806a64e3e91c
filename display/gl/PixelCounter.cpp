/*
 * Adds up the area that shapes and clears cover within a target box, in window pixels. A triangle
 * is cut against the box's four edges in turn and the area of what remains is taken; a quad is
 * either a plain rectangle overlap or two such triangles. The sums build up in counts_ until
 * startFrame resets them. Nothing here tests enabled(), so that is up to the caller.
 */
#include "display/gl/PixelCounter.h"

#include <algorithm>
#include <cmath>

namespace display {

namespace {

// A triangle clipped by four half-planes has at most seven corners.
constexpr int kMostCorners = 8;

struct Corner {
  double x, y;
};

// Keeps the part of the polygon where sign * (coordinate - edge) >= 0.
int clipAgainst(const Corner* in, int count, Corner* out, bool alongX, double edge, double sign) {
  // One pass around the outline, with % count closing it from the last corner to the first. The
  // input must be convex, and out a different array from in. A count of 0 gives 0.
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const Corner& a = in[i];
    const Corner& b = in[(i + 1) % count];
    const double da = sign * ((alongX ? a.x : a.y) - edge);
    const double db = sign * ((alongX ? b.x : b.y) - edge);
    if (da >= 0) out[kept++] = a;
    if ((da >= 0) != (db >= 0)) {
      // The distances lie on opposite sides of the edge, so the divisor is never 0. From x = -2 to
      // x = 6 with the edge at 0, t is -2 / -8 = 0.25, which gives x = 0.
      const double t = da / (da - db);
      out[kept++] = Corner{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
  }
  return kept;
}

double polygonArea(const Corner* corners, int count) {
  double twice = 0;
  for (int i = 0; i < count; ++i) {
    const Corner& a = corners[i];
    const Corner& b = corners[(i + 1) % count];
    twice += a.x * b.y - b.x * a.y;
  }
  // The sum's sign follows the winding, so abs lets mirrored shapes count too.
  return std::abs(twice) / 2;
}

double overlap(double a0, double a1, double b0, double b1) {
  // The first range may run backwards, as under a negative scale; the second must not. 10 … -5
  // against 0 … 8 gives 8, and ranges that don't meet give 0.
  return std::max(0.0, std::min(std::max(a0, a1), b1) - std::max(std::min(a0, a1), b0));
}

}  // namespace

double PixelCounter::clippedTriangleArea(const double* xy, const Box& box) {
  Corner a[kMostCorners] = {{xy[0], xy[1]}, {xy[2], xy[3]}, {xy[4], xy[5]}};
  Corner b[kMostCorners];
  const double left = box[0], top = box[1], right = box[0] + box[2], bottom = box[1] + box[3];
  // The two arrays swap roles on each pass, so after four passes the result is back in a.
  int n = clipAgainst(a, 3, b, true, left, 1);
  n = clipAgainst(b, n, a, true, right, -1);
  n = clipAgainst(a, n, b, false, top, 1);
  n = clipAgainst(b, n, a, false, bottom, -1);
  return n >= 3 ? polygonArea(a, n) : 0;
}

void PixelCounter::addTriangle(const double* xy, const Box& box, bool blended) {
  add(clippedTriangleArea(xy, box), blended);
}

void PixelCounter::addQuad(const Matrix& m, double width, double height, const Box& box, bool blended) {
  const double x0 = m.tx, y0 = m.ty;
  if (m.b == 0 && m.c == 0) {
    // Upright: the overlap of two rectangles.
    const double w = overlap(x0, x0 + m.a * width, box[0], box[0] + box[2]);
    const double h = overlap(y0, y0 + m.d * height, box[1], box[1] + box[3]);
    add(w * h, blended);
    return;
  }
  const double x1 = m.a * width + m.tx, y1 = m.b * width + m.ty;
  const double x2 = m.c * height + m.tx, y2 = m.d * height + m.ty;
  const double x3 = m.a * width + m.c * height + m.tx, y3 = m.b * width + m.d * height + m.ty;
  // Both triangles share the diagonal from corner 0 to corner 3, so no area counts twice.
  const double first[6] = {x0, y0, x1, y1, x3, y3};
  const double second[6] = {x0, y0, x3, y3, x2, y2};
  add(clippedTriangleArea(first, box) + clippedTriangleArea(second, box), blended);
}

void PixelCounter::addClear(const Box& box) { counts_.cleared += static_cast<double>(box[2]) * box[3]; }

}  // namespace display
