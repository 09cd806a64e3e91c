/*
 * Writes and compares the fields of a transform that the caller owns, and keeps no state of its
 * own. The setters return the reference they were given, so calls can be chained.
 */
#include "brindlekit/util/BkColorTransformUtil.h"

namespace brindlekit {

display::ColorTransform& BkColorTransformUtil::setMultipliers(display::ColorTransform& transform, double red,
                                                              double green, double blue, double alpha) {
  transform.redMultiplier = red;
  transform.greenMultiplier = green;
  transform.blueMultiplier = blue;
  transform.alphaMultiplier = alpha;
  return transform;
}

display::ColorTransform& BkColorTransformUtil::setOffsets(display::ColorTransform& transform, int32_t red,
                                                          int32_t green, int32_t blue, int32_t alpha) {
  transform.redOffset = red;
  transform.greenOffset = green;
  transform.blueOffset = blue;
  transform.alphaOffset = alpha;
  return transform;
}

// `!(x == 1)` rather than `x != 1` reads the same, and says that NaN counts as set.
bool BkColorTransformUtil::hasRGBMultipliers(const display::ColorTransform& t) {
  return !(t.redMultiplier == 1) || !(t.greenMultiplier == 1) || !(t.blueMultiplier == 1);
}

bool BkColorTransformUtil::hasRGBAMultipliers(const display::ColorTransform& t) {
  // Builds on the RGB test and adds only alpha. Multipliers of 1, 1, 1 and 0.5 therefore give
  // false there and true here.
  return hasRGBMultipliers(t) || !(t.alphaMultiplier == 1);
}

bool BkColorTransformUtil::hasRGBOffsets(const display::ColorTransform& t) {
  // Alpha is left out on purpose of the name: offsets of 0, 0, 0 and 50 pass only the RGBA test
  // below.
  return !(t.redOffset == 0) || !(t.greenOffset == 0) || !(t.blueOffset == 0);
}

bool BkColorTransformUtil::hasRGBAOffsets(const display::ColorTransform& t) {
  return hasRGBOffsets(t) || !(t.alphaOffset == 0);
}

}  // namespace brindlekit
