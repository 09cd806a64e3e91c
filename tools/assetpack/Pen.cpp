/*
 * Turns shapes into polygons and hands them to the display Graphics. The shape methods build
 * points in local space and pass them to emit, which applies the current matrix, fill and outline;
 * lines and arcs get there by way of limb. The transform methods change that matrix, and push and
 * pop save and restore it, but not the colours or the outline.
 */
#include "tools/assetpack/Pen.h"

#include <cmath>

namespace assetpack {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Gives steps + 1 points, both ends included. Angles are in degrees and run clockwise on screen
// because y grows downwards.
std::vector<Pt> ellipsePoints(double cx, double cy, double rx, double ry, double from, double to, int steps) {
  std::vector<Pt> points;
  points.reserve(static_cast<size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    double a = (from + (to - from) * i / steps) * kPi / 180.0;
    points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return points;
}

}  // namespace

void Pen::pop() {
  // A pop without a matching push leaves the matrix as it is.
  if (stack_.empty()) return;
  matrix_ = stack_.back();
  stack_.pop_back();
}

// Each step applies in local space before what is already there.
void Pen::translate(double x, double y) {
  display::Matrix local(1, 0, 0, 1, x, y);
  // The order of calls matters: translate(10, 0) then scale(2, 2) sends local x = 1 to 12, while
  // the reverse order sends it to 22.
  local.concat(matrix_);
  matrix_ = local;
}

void Pen::rotate(double degrees) {
  double r = degrees * kPi / 180.0;
  display::Matrix local(std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0);
  local.concat(matrix_);
  matrix_ = local;
}

void Pen::scale(double sx, double sy) {
  display::Matrix local(sx, 0, 0, sy, 0, 0);
  local.concat(matrix_);
  matrix_ = local;
}

void Pen::outline(double thickness, uint32_t argb) {
  outline_ = thickness;
  outlineColor_ = argb;
}

// The square root of the area scale, one number for an uneven scale: scale(4, 1) gives 2. fabs
// keeps it positive when the shape is mirrored.
double Pen::scaleFactor() const { return std::sqrt(std::fabs(matrix_.a * matrix_.d - matrix_.b * matrix_.c)); }

void Pen::emit(const std::vector<Pt>& localPoints, bool withOutline) {
  // Fewer than three points enclose no area, so nothing is drawn.
  if (localPoints.size() < 3) return;
  double thickness = withOutline ? outline_ * scaleFactor() : 0;
  if (thickness > 0) {
    graphics_.lineStyle(thickness, outlineColor_ & 0xFFFFFFu, ((outlineColor_ >> 24) & 0xFF) / 255.0);
  } else {
    graphics_.lineStyle();
  }
  graphics_.beginFill(fill_ & 0xFFFFFFu, ((fill_ >> 24) & 0xFF) / 255.0);
  display::Point first = matrix_.transformPoint(localPoints[0].x, localPoints[0].y);
  graphics_.moveTo(first.x, first.y);
  for (size_t i = 1; i < localPoints.size(); ++i) {
    display::Point p = matrix_.transformPoint(localPoints[i].x, localPoints[i].y);
    graphics_.lineTo(p.x, p.y);
  }
  graphics_.lineTo(first.x, first.y);
  graphics_.endFill();
  // Switches the line off again so that later drawing on the same Graphics does not inherit this
  // outline.
  graphics_.lineStyle();
}

void Pen::polygon(const std::vector<Pt>& points) { emit(points, true); }

void Pen::ellipse(double cx, double cy, double rx, double ry) {
  // The number of sides follows the size in target pixels: a circle of radius 40 at scale 1 gets
  // 40, and the limits are 16 and 96.
  int steps = std::max(16, std::min(96, static_cast<int>((rx + ry) * scaleFactor() / 2)));
  auto points = ellipsePoints(cx, cy, rx, ry, 0, 360, steps);
  // 0 and 360 degrees are the same point, and emit closes the polygon itself.
  points.pop_back();
  emit(points, true);
}

void Pen::rect(double x, double y, double w, double h) { emit({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true); }

void Pen::roundRect(double x, double y, double w, double h, double r) {
  // A radius above half the shorter side would make the corner arcs overlap.
  r = std::min(r, std::min(w, h) / 2);
  std::vector<Pt> points;
  auto corner = [&](double cx, double cy, double from) {
    auto arcPoints = ellipsePoints(cx, cy, r, r, from, from + 90, 6);
    points.insert(points.end(), arcPoints.begin(), arcPoints.end());
  };
  // Clockwise from the top right corner; emit joins the end of one arc to the start of the next,
  // which forms the straight sides.
  corner(x + w - r, y + r, 270);
  corner(x + w - r, y + h - r, 0);
  corner(x + r, y + h - r, 90);
  corner(x + r, y + r, 180);
  emit(points, true);
}

void Pen::limb(double x0, double y0, double x1, double y1, double w0, double w1) {
  double angle = std::atan2(y1 - y0, x1 - x0) * 180.0 / kPi;
  std::vector<Pt> points;
  // A half circle around the end point, then one around the start. For a limb running right the
  // angle is 0, so they cover -90 to 90 and 90 to 270, and the joins between them become the two
  // long sides.
  auto a = ellipsePoints(x1, y1, w1 / 2, w1 / 2, angle - 90, angle + 90, 10);
  auto b = ellipsePoints(x0, y0, w0 / 2, w0 / 2, angle + 90, angle + 270, 10);
  points.insert(points.end(), a.begin(), a.end());
  points.insert(points.end(), b.begin(), b.end());
  emit(points, true);
}

void Pen::blob(const std::vector<Pt>& points, double roundness) {
  // Corners cut along quadratic curves between the edge midpoints.
  std::vector<Pt> out;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const Pt& prev = points[(i + n - 1) % n];
    const Pt& p = points[i];
    const Pt& next = points[(i + 1) % n];
    // The curve starts this far from the corner: with roundness 0.35 and an edge of 100 it is 17.5
    // away. Roundness 1 reaches the middle of the edge, where neighbouring curves meet.
    Pt a{p.x + (prev.x - p.x) * roundness * 0.5, p.y + (prev.y - p.y) * roundness * 0.5};
    Pt b{p.x + (next.x - p.x) * roundness * 0.5, p.y + (next.y - p.y) * roundness * 0.5};
    for (int s = 0; s <= 6; ++s) {
      double t = s / 6.0, u = 1 - t;
      out.push_back({u * u * a.x + 2 * u * t * p.x + t * t * b.x, u * u * a.y + 2 * u * t * p.y + t * t * b.y});
    }
  }
  emit(out, true);
}

void Pen::line(double x0, double y0, double x1, double y1, double thickness, uint32_t argb) {
  // The line is a filled limb, so the fill and outline are borrowed for it and put back for the
  // shapes that follow.
  uint32_t savedFill = fill_;
  double savedOutline = outline_;
  fill_ = argb;
  outline_ = 0;
  limb(x0, y0, x1, y1, thickness, thickness);
  fill_ = savedFill;
  outline_ = savedOutline;
}

void Pen::arc(double cx, double cy, double rx, double ry, double from, double to, double thickness, uint32_t argb) {
  auto points = ellipsePoints(cx, cy, rx, ry, from, to, 12);
  // The round ends of neighbouring pieces share a centre, which leaves no gaps at the bends.
  for (size_t i = 1; i < points.size(); ++i) line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, thickness, argb);
}

}  // namespace assetpack
