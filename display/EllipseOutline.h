#pragma once
// The polygon both renderers fill for an ellipse in a box, so the CPU
// reference image and the GL image outline it with the same points.
namespace display {

struct EllipseOutline {
  static constexpr int kSegments = 48;

  // Writes kSegments points (x, y pairs) of the ellipse inscribed in the box.
  static void write(double x, double y, double width, double height, double (&xy)[kSegments * 2]);
};

}  // namespace display
