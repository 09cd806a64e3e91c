#pragma once

namespace display {

// An axis-aligned rectangle: top-left corner and size.
struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  Rectangle() = default;
  Rectangle(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

  void setTo(double nx, double ny, double w, double h);
  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  bool contains(double px, double py) const;
  // The overlap of both rectangles; an empty rectangle when they do not overlap.
  Rectangle intersection(const Rectangle& other) const;
  bool intersects(const Rectangle& other) const { return !intersection(other).isEmpty(); }

  bool operator==(const Rectangle&) const = default;
};

}  // namespace display
