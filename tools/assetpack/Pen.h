#pragma once
// Vector drawing with a transform stack on top of a display Graphics: every
// shape is turned into a polygon in target pixels, so parts can be rotated,
// mirrored and scaled freely. Colours are 0xAARRGGBB.
#include <cstdint>
#include <vector>

#include "display/Graphics.h"
#include "display/geom/Matrix.h"

namespace assetpack {

struct Pt {
  double x, y;
};

class Pen {
 public:
  explicit Pen(display::Graphics& graphics) : graphics_(graphics) {}

  void push() { stack_.push_back(matrix_); }
  void pop();
  void translate(double x, double y);
  void rotate(double degrees);
  void scale(double sx, double sy);
  const display::Matrix& matrix() const { return matrix_; }

  // Outline drawn around every following filled shape (thickness in local
  // units; 0 turns it off).
  void outline(double thickness, uint32_t argb = 0xFF000000u);
  void fill(uint32_t argb) { fill_ = argb; }

  void polygon(const std::vector<Pt>& points);
  void ellipse(double cx, double cy, double rx, double ry);
  void circle(double cx, double cy, double r) { ellipse(cx, cy, r, r); }
  void rect(double x, double y, double w, double h);
  void roundRect(double x, double y, double w, double h, double r);
  // A limb from one point to another, `w0` wide at the start and `w1` at the
  // end, with round ends.
  void limb(double x0, double y0, double x1, double y1, double w0, double w1);
  // A closed curve through the points (smoothed corners), for blobs and hair.
  void blob(const std::vector<Pt>& points, double roundness = 0.5);
  // An unfilled line.
  void line(double x0, double y0, double x1, double y1, double thickness, uint32_t argb);
  // An unfilled arc of an ellipse (degrees, 0 = right, clockwise on screen).
  void arc(double cx, double cy, double rx, double ry, double from, double to, double thickness, uint32_t argb);

 private:
  void emit(const std::vector<Pt>& localPoints, bool withOutline);
  double scaleFactor() const;

  display::Graphics& graphics_;
  display::Matrix matrix_;
  std::vector<display::Matrix> stack_;
  uint32_t fill_ = 0xFFFFFFFFu;
  double outline_ = 0;
  uint32_t outlineColor_ = 0xFF000000u;
};

}  // namespace assetpack
