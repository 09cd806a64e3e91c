/*
 * Draws a sprite slanted by skew angles in degrees, or through a matrix set by the caller.
 * isSimpleRender keeps such sprites off the plain path, and drawComplex then builds the final
 * matrix step by step.
 */
#include "brindlekit/addons/effects/BkSkewedSprite.h"

#include <cmath>
#include <numbers>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/graphics/frames/BkFrame.h"

namespace brindlekit {

namespace {

constexpr double kToRadians = std::numbers::pi / 180;

}  // namespace

void BkSkewedSprite::destroy() {
  if (skew) skew->put();
  skew = nullptr;
  transformMatrix.identity();
  _skewMatrix.identity();
  BkSprite::destroy();
}

bool BkSkewedSprite::isSimpleRender(BkCamera* camera) {
  if (BkG::renderTile) return false;
  const bool unskewed = !skew || (skew->x() == 0 && skew->y() == 0);
  return BkSprite::isSimpleRender(camera) && unskewed && !matrixExposed;
}

// A skew x of 45 gives c = tan(45°) = 1, so a point 10 below the origin shifts 10 sideways.
void BkSkewedSprite::updateSkewMatrix() {
  _skewMatrix.identity();
  if (skew && (skew->x() != 0 || skew->y() != 0)) {
    _skewMatrix.b = std::tan(skew->y() * kToRadians);
    _skewMatrix.c = std::tan(skew->x() * kToRadians);
  }
}

void BkSkewedSprite::drawComplex(BkCamera* camera) {
  if (!camera || !_frame) return;
  _frame->prepareMatrix(_matrix, 0, checkFlipX(), checkFlipY());
  // Moving the origin to zero first makes it the pivot for scaling, rotation and skew.
  _matrix.translate(-origin->x(), -origin->y());
  _matrix.scale(scale->x(), scale->y());
  // transformMatrix replaces both rotation and skew, while origin and scale still apply.
  if (matrixExposed) {
    _matrix.concat(transformMatrix);
  } else {
    if (bakedRotationAngle <= 0) {
      updateTrig();
      if (angle != 0) {
        // A rotation by the cached sine and cosine.
        _matrix.concat(display::Matrix(_cosAngle, _sinAngle, -_sinAngle, _cosAngle, 0, 0));
      }
    }
    updateSkewMatrix();
    _matrix.concat(_skewMatrix);
  }
  // This changes _point itself, so it needs a fresh position before every call or the origin would
  // add up.
  _point->set(_point->x() + origin->x(), _point->y() + origin->y());
  if (isPixelPerfectRender(camera)) _point->set(std::floor(_point->x()), std::floor(_point->y()));
  _matrix.translate(_point->x(), _point->y());
  // Drawn without the sprite's shader.
  camera->drawPixels(_frame.get(), framePixels.get(), _matrix, &colorTransform, blend, antialiasing, nullptr);
}

}  // namespace brindlekit
