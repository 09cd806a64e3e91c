#pragma once

namespace display {

// A position or offset in display space.
struct Point {
  double x = 0;
  double y = 0;

  Point() = default;
  Point(double x_, double y_) : x(x_), y(y_) {}

  void setTo(double nx, double ny) { x = nx; y = ny; }
  bool operator==(const Point&) const = default;
};

}  // namespace display
