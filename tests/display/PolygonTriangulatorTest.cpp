#include <gtest/gtest.h>

#include <cmath>

#include "display/PolygonTriangulator.h"

namespace {

double triangleArea(const double* xy, uint32_t a, uint32_t b, uint32_t c) {
  return std::abs((xy[2 * b] - xy[2 * a]) * (xy[2 * c + 1] - xy[2 * a + 1]) -
                  (xy[2 * b + 1] - xy[2 * a + 1]) * (xy[2 * c] - xy[2 * a])) / 2;
}

TEST(PolygonTriangulatorTest, TrianglesCoverExactlyThePolygonArea) {
  struct Case {
    std::vector<double> xy;
    double area;
  };
  const Case cases[] = {
      {{0, 0, 4, 0, 4, 4, 0, 4}, 16},                          // square
      {{0, 0, 2, 0, 2, 2, 4, 2, 4, 4, 0, 4}, 12},              // L, clockwise on screen
      {{0, 0, 0, 4, 4, 4, 4, 2, 2, 2, 2, 0}, 12},              // the same L the other way round
      {{0, 0, 6, 0, 6, 6, 4, 6, 4, 2, 2, 2, 2, 6, 0, 6}, 28},  // U
      {{0, 0, 1, 1, 2, 2}, 0},                                 // collinear: nothing to fill
      {{0, 0, 1, 1}, 0},                                       // too few points
      {{0, 0, 40, 0, 0, 40, 0, 0}, 800},                       // closed by drawing back to the start
      {{0, 0, 4, 0, 4, 0, 4, 4, 0, 4, 0, 0, 0, 0}, 16},        // repeated corners
      {{0, 0, 0, 0, 0, 0}, 0},                                 // one point three times
  };
  display::PolygonTriangulator triangulator;
  for (const Case& c : cases) {
    const auto& tris = triangulator.triangulate(c.xy.data(), c.xy.size() / 2);
    ASSERT_EQ(tris.size() % 3, 0u);
    double area = 0;
    for (std::size_t t = 0; t < tris.size(); t += 3) area += triangleArea(c.xy.data(), tris[t], tris[t + 1], tris[t + 2]);
    EXPECT_DOUBLE_EQ(area, c.area) << c.xy.size() / 2 << " points";
    for (uint32_t index : tris) EXPECT_LT(index, c.xy.size() / 2);
  }
}

}  // namespace
