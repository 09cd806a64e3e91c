#pragma once

#include <cstdint>

#include "display/geom/Matrix.h"

namespace display {

// Pixels one frame of the GL renderer covers, as submitted: the area of every
// triangle and quad within its target box (the scissor box, or the viewport),
// counted apart for what is drawn with blending and without, and the area of
// every clear. Overlapping shapes count once each, as the rasteriser fills
// them once each. Counting is off until asked for; when off it costs one test
// per shape. A debugging and benchmarking aid: nothing draws differently.
struct PixelCounts {
  double blended = 0;
  double unblended = 0;
  double cleared = 0;
  double drawn() const { return blended + unblended; }
};

class PixelCounter {
 public:
  // A target box: left, top, width, height in window pixels (y down).
  using Box = int[4];

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }
  void startFrame() { counts_ = PixelCounts(); }
  const PixelCounts& counts() const { return counts_; }

  // Window positions x0, y0, x1, y1, x2, y2.
  void addTriangle(const double* xy, const Box& box, bool blended);
  // The rectangle 0, 0 … width, height through `m`.
  void addQuad(const Matrix& m, double width, double height, const Box& box, bool blended);
  void addClear(const Box& box);

  // The area of the triangle within the box.
  static double clippedTriangleArea(const double* xy, const Box& box);

 private:
  void add(double area, bool blended) { (blended ? counts_.blended : counts_.unblended) += area; }

  bool enabled_ = false;
  PixelCounts counts_;
};

}  // namespace display
