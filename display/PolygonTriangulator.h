#pragma once

#include <cstdint>
#include <vector>

namespace display {

// Splits a simple polygon (convex or not, either winding) into triangles by
// ear clipping. The scratch storage is kept between calls, so filling the same
// shapes every frame stops allocating once warm.
class PolygonTriangulator {
 public:
  // `xy` holds x, y pairs; the result holds three point indexes per triangle.
  // Degenerate or self-intersecting input gives what could be clipped.
  const std::vector<uint32_t>& triangulate(const double* xy, std::size_t pointCount);

 private:
  std::vector<uint32_t> remaining_;
  std::vector<uint32_t> triangles_;
};

}  // namespace display
