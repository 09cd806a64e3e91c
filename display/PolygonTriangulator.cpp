#include "display/PolygonTriangulator.h"

namespace display {

namespace {

double cross(const double* xy, uint32_t a, uint32_t b, uint32_t c) {
  return (xy[2 * b] - xy[2 * a]) * (xy[2 * c + 1] - xy[2 * a + 1]) -
         (xy[2 * b + 1] - xy[2 * a + 1]) * (xy[2 * c] - xy[2 * a]);
}

bool inside(const double* xy, uint32_t a, uint32_t b, uint32_t c, uint32_t p, double sign) {
  return sign * cross(xy, a, b, p) >= 0 && sign * cross(xy, b, c, p) >= 0 && sign * cross(xy, c, a, p) >= 0;
}

}  // namespace

const std::vector<uint32_t>& PolygonTriangulator::triangulate(const double* xy, std::size_t pointCount) {
  triangles_.clear();
  remaining_.clear();
  if (pointCount < 3) return triangles_;
  double area = 0;
  for (std::size_t i = 0; i < pointCount; ++i) {
    const std::size_t j = (i + 1) % pointCount;
    area += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
  }
  if (area == 0) return triangles_;
  const double sign = area > 0 ? 1 : -1;
  // A point repeating the one before it (a path closed by drawing back to
  // its start repeats the first point) adds no corner; kept, it sits on the
  // candidate ears' corners and no ear would ever be found.
  auto same = [xy](uint32_t p, uint32_t q) { return xy[2 * p] == xy[2 * q] && xy[2 * p + 1] == xy[2 * q + 1]; };
  for (std::size_t i = 0; i < pointCount; ++i) {
    const auto point = static_cast<uint32_t>(i);
    if (!remaining_.empty() && same(point, remaining_.back())) continue;
    remaining_.push_back(point);
  }
  while (remaining_.size() > 1 && same(remaining_.back(), remaining_.front())) remaining_.pop_back();
  if (remaining_.size() < 3) return triangles_;

  std::size_t guard = 0;  // stops on input no ear can be found in (self-intersecting)
  std::size_t i = 0;
  while (remaining_.size() > 3 && guard < remaining_.size()) {
    const std::size_t n = remaining_.size();
    const uint32_t a = remaining_[(i + n - 1) % n], b = remaining_[i % n], c = remaining_[(i + 1) % n];
    bool ear = sign * cross(xy, a, b, c) > 0;
    for (std::size_t k = 0; ear && k < n; ++k) {
      const uint32_t p = remaining_[k];
      if (p != a && p != b && p != c && inside(xy, a, b, c, p, sign)) ear = false;
    }
    if (ear) {
      triangles_.insert(triangles_.end(), {a, b, c});
      remaining_.erase(remaining_.begin() + static_cast<std::ptrdiff_t>(i % n));
      guard = 0;
    } else {
      ++i;
      ++guard;
    }
    if (!remaining_.empty()) i %= remaining_.size();
  }
  if (remaining_.size() == 3) triangles_.insert(triangles_.end(), {remaining_[0], remaining_[1], remaining_[2]});
  return triangles_;
}

}  // namespace display
