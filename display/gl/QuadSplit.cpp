#include "display/gl/QuadSplit.h"

#include <algorithm>
#include <cmath>

namespace display {

namespace {

constexpr double kBeyond = 1e9;

// Window pixels (left, top, right, bottom; exclusive) whose centres lie
// within x0 … x1, y0 … y1 of an upright quad's units, or (`touching`) that
// the rectangle touches at all.
void windowPixels(const Matrix& quad, double x0, double y0, double x1, double y1, bool touching, double* out) {
  const double left = std::min(quad.a * x0, quad.a * x1) + quad.tx, right = std::max(quad.a * x0, quad.a * x1) + quad.tx;
  const double top = std::min(quad.d * y0, quad.d * y1) + quad.ty, bottom = std::max(quad.d * y0, quad.d * y1) + quad.ty;
  if (touching) {
    out[0] = std::floor(left);
    out[1] = std::floor(top);
    out[2] = std::ceil(right);
    out[3] = std::ceil(bottom);
    return;
  }
  out[0] = std::ceil(left - 0.5);
  out[1] = std::ceil(top - 0.5);
  out[2] = std::floor(right - 0.5) + 1;
  out[3] = std::floor(bottom - 0.5) + 1;
}

// The edges box within the target, as left, top, width, height (empty: width or height 0).
void withinTarget(const double* edges, const int* target, int* box) {
  const double right = target[0] + target[2], bottom = target[1] + target[3];
  const double left = std::clamp(edges[0], double(target[0]), right);
  const double top = std::clamp(edges[1], double(target[1]), bottom);
  box[0] = static_cast<int>(left);
  box[1] = static_cast<int>(top);
  box[2] = static_cast<int>(std::clamp(edges[2], left, right) - left);
  box[3] = static_cast<int>(std::clamp(edges[3], top, bottom) - top);
}

double area(const double* edges, const int* target) {
  int box[4];
  withinTarget(edges, target, box);
  return static_cast<double>(box[2]) * box[3];
}

}  // namespace

QuadSplit QuadSplit::plan(const TexelRegions& r, int width, int height, double rx, double ry, double rw, double rh,
                          const Matrix& quad, const int* target, bool solidAllowed, double worthwhilePixels) {
  QuadSplit split;
  if (!(rw > 0 && rh > 0) || quad.b != 0 || quad.c != 0) return split;
  if (r.visibleRight <= r.visibleLeft || r.visibleBottom <= r.visibleTop) {
    split.kind = Kind::Nothing;  // no texel shows
    return split;
  }
  const double visibleLeft = r.visibleLeft - 1 <= 0 ? -kBeyond : r.visibleLeft - 1;
  const double visibleTop = r.visibleTop - 1 <= 0 ? -kBeyond : r.visibleTop - 1;
  const double visibleRight = r.visibleRight + 1 >= width ? kBeyond : r.visibleRight + 1;
  const double visibleBottom = r.visibleBottom + 1 >= height ? kBeyond : r.visibleBottom + 1;
  const double solidTop = r.solidTop == 0 ? -kBeyond : r.solidTop + 1;
  const double solidBottom = r.solidBottom == height ? kBeyond : r.solidBottom - 1;

  // The part over visible texels, in the quad's own units.
  const double x0 = std::max(0.0, visibleLeft - rx), x1 = std::min(rw, visibleRight - rx);
  const double y0 = std::max(0.0, visibleTop - ry), y1 = std::min(rh, visibleBottom - ry);
  if (!(x0 < x1 && y0 < y1)) {
    split.kind = Kind::Nothing;
    return split;
  }
  double shown[4];
  windowPixels(quad, x0, y0, x1, y1, true, shown);
  const double s0 = std::clamp(solidTop - ry, y0, y1), s1 = std::clamp(solidBottom - ry, y0, y1);
  double solid[4] = {0, 0, 0, 0};
  if (solidAllowed && s0 < s1) windowPixels(quad, x0, s0, x1, s1, false, solid);
  const bool anySolid = solid[1] < solid[3];

  // Each part is a draw call of its own, where the whole quad could join its
  // neighbours': split only where that spares a good share of the screen.
  double bounds[4];
  windowPixels(quad, 0, 0, rw, rh, true, bounds);
  const double spared = area(bounds, target) - area(shown, target) + (anySolid ? area(solid, target) : 0);
  if (spared < worthwhilePixels) return split;

  split.kind = Kind::Boxes;
  auto add = [&](const double* edges, bool opaque) {
    Part& part = split.part[split.parts];
    withinTarget(edges, target, part.box);
    part.opaque = opaque;
    if (part.box[2] > 0 && part.box[3] > 0) ++split.parts;
  };
  if (!anySolid) {
    add(shown, false);
    return split;
  }
  // The solid rows span the texture's width: over them the whole row of
  // shown pixels is opaque.
  const double above[4] = {shown[0], shown[1], shown[2], solid[1]};
  const double band[4] = {shown[0], solid[1], shown[2], solid[3]};
  const double below[4] = {shown[0], solid[3], shown[2], shown[3]};
  add(above, false);
  add(below, false);
  add(band, true);
  return split;
}

}  // namespace display
