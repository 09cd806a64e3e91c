// How a sprite reaches the cameras it is on: the per-camera on-screen test
// and the transform from the frame to camera space. Runs for every sprite of
// every frame, so it reuses the sprite's scratch point and matrix and
// allocates nothing.
#include <algorithm>
#include <cmath>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/tile/BkGraphicsShader.h"

namespace brindlekit {

namespace {

// Holds a frame turned any way about its origin: sqrt(2) times the reach.
constexpr double kSqrt2 = 1.41421356237;

double reach(double half, double origin, double size) {
  return origin == half ? half : std::max(std::abs(size - origin), std::abs(origin));
}

}  // namespace

void BkCamera::drawSprite(BkSprite& sprite) {
  const BkCameraListRef& cameras = sprite.cameraList();
  if (!cameras) return;
  // Index walk over a list that drawing cannot change.
  for (std::size_t i = 0; i < cameras->size(); ++i) {
    BkCamera* camera = (*cameras)[i].get();
    if (!camera || !camera->visible || !camera->exists || !camera->canvas) continue;
    if (!sprite.isOnScreen(camera)) continue;
    sprite.getScreenPosition(sprite._point, camera);
    sprite._point->set(sprite._point->x() - sprite.offset->x(), sprite._point->y() - sprite.offset->y());
    // Tile mode has no plain-copy path: every sprite goes through the matrix
    // (the sprite's own drawComplex, which a subclass may replace).
    sprite.drawComplex(camera);
  }
}

bool BkCamera::spriteOnScreen(BkSprite& sprite) {
  const double left = sprite.x - sprite.offset->x() - sprite.scrollFactor->x() * scroll->x();
  const double top = sprite.y - sprite.offset->y() - sprite.scrollFactor->y() * scroll->y();
  const bool unrotated = (sprite.angle == 0 || sprite.bakedRotationAngle > 0) && sprite.scale->x() == 1 &&
                         sprite.scale->y() == 1;
  double boxX = left;
  double boxY = top;
  double boxWidth = sprite.frameWidth;
  double boxHeight = sprite.frameHeight;
  if (!unrotated) {
    const double reachX = reach(sprite._halfSize->x(), sprite.origin->x(), sprite.frameWidth) *
                          std::abs(sprite.scale->x());
    const double reachY = reach(sprite._halfSize->y(), sprite.origin->y(), sprite.frameHeight) *
                          std::abs(sprite.scale->y());
    const double radius = std::max(reachX, reachY) * kSqrt2;
    boxX = left + sprite.origin->x() - radius;
    boxY = top + sprite.origin->y() - radius;
    boxWidth = boxHeight = 2 * radius;
  }
  sprite._point->set(boxX, boxY);
  return containsPoint(*sprite._point, boxWidth, boxHeight);
}

void BkCamera::drawSpriteComplex(BkSprite& sprite) {
  display::Matrix& m = sprite._matrix;
  sprite._frame->prepareMatrix(m, 0, sprite.checkFlipX(), sprite.checkFlipY());
  m.translate(-sprite.origin->x(), -sprite.origin->y());
  m.scale(sprite.scale->x(), sprite.scale->y());
  if (sprite.bakedRotationAngle <= 0) {
    sprite.updateTrig();
    if (sprite.angle != 0) {
      // The cached sine and cosine: computed once per change of angle.
      const double c = sprite._cosAngle;
      const double s = sprite._sinAngle;
      const double a = m.a, b = m.b, c0 = m.c, d = m.d, tx = m.tx, ty = m.ty;
      m.a = a * c - b * s;
      m.b = a * s + b * c;
      m.c = c0 * c - d * s;
      m.d = c0 * s + d * c;
      m.tx = tx * c - ty * s;
      m.ty = tx * s + ty * c;
    }
  }
  sprite._point->set(sprite._point->x() + sprite.origin->x(), sprite._point->y() + sprite.origin->y());
  m.translate(sprite._point->x(), sprite._point->y());
  if (sprite.isPixelPerfectRender(this)) {
    m.tx = std::floor(m.tx);
    m.ty = std::floor(m.ty);
  }
  rt::Object* ownShader = sprite.shader.get();
  BkGraphicsShader* shader = ownShader ? dynamic_cast<BkGraphicsShader*>(ownShader) : nullptr;
  drawPixels(sprite._frame.get(), sprite.framePixels.get(), m, &sprite.colorTransform, sprite.blend,
             sprite.antialiasing, rt::Ref<BkGraphicsShader>(shader));
}

}  // namespace brindlekit
