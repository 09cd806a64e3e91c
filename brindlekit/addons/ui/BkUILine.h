#pragma once
// A straight horizontal or vertical line of a given length, thickness and
// colour: a tinted 2 × 2 white block scaled to size, so nothing is painted
// at full size.
#include <cstdint>

#include "brindlekit/addons/ui/BkUISprite.h"
#include "brindlekit/addons/ui/LineAxis.h"

namespace brindlekit {

class BkUILine : public BkUISprite {
 public:
  BkUILine(int32_t x, int32_t y, LineAxis axis, double length, double thickness, uint32_t color);
  void construct() override;
  void resize(double width, double height) override;

  // Applies axis, length and thickness to the scale and the hitbox.
  void refresh();
  LineAxis set_axis(LineAxis value);
  double set_length(double value);
  double set_thickness(double value);

  LineAxis axis = LineAxis::HORIZONTAL;
  double length = 10;
  double thickness = 1;

 private:
  LineAxis initialAxis_;
  double initialLength_;
  double initialThickness_;
  uint32_t initialColor_;
};

}  // namespace brindlekit
