#pragma once
// Setting and testing the eight numbers of a colour transform. Tests compare
// exactly; a number that is not a number counts as different from the
// neutral value (multiplier 1, offset 0).
#include <cstdint>

#include "display/geom/ColorTransform.h"

namespace brindlekit {

class BkColorTransformUtil {
 public:
  BkColorTransformUtil() = delete;

  static display::ColorTransform& setMultipliers(display::ColorTransform& transform, double red, double green,
                                                 double blue, double alpha);
  static display::ColorTransform& setOffsets(display::ColorTransform& transform, int32_t red, int32_t green,
                                             int32_t blue, int32_t alpha);
  static bool hasRGBMultipliers(const display::ColorTransform& transform);
  static bool hasRGBAMultipliers(const display::ColorTransform& transform);
  static bool hasRGBOffsets(const display::ColorTransform& transform);
  static bool hasRGBAOffsets(const display::ColorTransform& transform);
};

}  // namespace brindlekit
