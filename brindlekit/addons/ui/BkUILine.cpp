/*
 * Draws the line by scaling a small block: construct() makes the block and applies the values kept
 * from the constructor, and each later change of axis, length or thickness goes through refresh().
 */
#include "brindlekit/addons/ui/BkUILine.h"

#include "brindlekit/math/BkPoint.h"

namespace brindlekit {

BkUILine::BkUILine(int32_t x, int32_t y, LineAxis axis, double length, double thickness, uint32_t color)
    : BkUISprite(x, y), initialAxis_(axis), initialLength_(length), initialThickness_(thickness),
      initialColor_(color) {}

void BkUILine::construct() {
  BkUISprite::construct();
  // The block has to exist before the setters below, which scale it and refit the hitbox.
  makeGraphic(2, 2, 0xFFFFFFFF);
  set_color(initialColor_);
  set_axis(initialAxis_);
  set_length(initialLength_);
  set_thickness(initialThickness_);
}

void BkUILine::refresh() {
  // The block is 2 pixels wide, hence the half: length 100 gives scale 50, and 50 * 2 = 100.
  if (axis == LineAxis::HORIZONTAL) {
    scale->set(length * 0.5, thickness * 0.5);
  } else {
    scale->set(thickness * 0.5, length * 0.5);
  }
  updateHitbox();
}

LineAxis BkUILine::set_axis(LineAxis value) {
  axis = value;
  refresh();
  return value;
}

double BkUILine::set_length(double value) {
  length = value;
  refresh();
  return value;
}

double BkUILine::set_thickness(double value) {
  thickness = value;
  refresh();
  return value;
}

void BkUILine::resize(double width, double height) {
  if (axis == LineAxis::HORIZONTAL) {
    set_length(width);
    set_thickness(height);
  } else {
    set_length(height);
    set_thickness(width);
  }
}

}  // namespace brindlekit
