#include "brindlekit/util/BkCollision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/math/BkMath.h"
#include "brindlekit/util/BkBitmapDataPool.h"
#include "display/BitmapData.h"

namespace brindlekit {

rt::Ref<BkPoint> BkCollision::pointA;
rt::Ref<BkPoint> BkCollision::pointB;
rt::Ref<BkPoint> BkCollision::centerA;
rt::Ref<BkPoint> BkCollision::centerB;
BkMatrix BkCollision::matrixA;
BkMatrix BkCollision::matrixB;
BkMatrix BkCollision::testMatrix;
rt::Ref<BkRect> BkCollision::boundsA;
rt::Ref<BkRect> BkCollision::boundsB;
rt::Ref<BkRect> BkCollision::intersect;
display::Rectangle BkCollision::flashRect;

namespace {

// Conversion toward zero, as the regions are measured in whole pixels.
int32_t truncated(double value) {
  if (!(std::abs(value) < 2147483647.0)) return 0;
  return static_cast<int32_t>(value);
}

bool hasGeometry(const BkSprite& sprite) {
  return sprite.scrollFactor && sprite.offset && sprite.origin && sprite.exists;
}

// Where the sprite's frame starts on the camera's screen.
void screenPosition(const BkSprite& sprite, const BkCamera& camera, BkPoint& point) {
  const double scrollX = camera.scroll ? camera.scroll->x() : 0;
  const double scrollY = camera.scroll ? camera.scroll->y() : 0;
  point.set(sprite.x - truncated(scrollX * sprite.scrollFactor->x()) - sprite.offset->x(),
            sprite.y - truncated(scrollY * sprite.scrollFactor->y()) - sprite.offset->y());
}

// The square, centred on the origin's place on screen, that holds the frame
// at any angle: its half side is the distance from the origin to the frame's
// farthest corner. (Measuring only to the top-left corner would give a
// sprite rotated about that corner no area at all, and cut off the far side
// of any frame whose origin is not its centre.)
void rotatedBounds(const BkSprite& sprite, const BkPoint& position, BkPoint& center, BkRect& bounds) {
  sprite.origin->copyTo(rt::refOf(&center));
  const double left = center.x();
  const double top = center.y();
  const double right = sprite.frameWidth - left;
  const double bottom = sprite.frameHeight - top;
  const double radius = std::sqrt(std::max(left * left, right * right) + std::max(top * top, bottom * bottom));
  bounds.set(center.x() + position.x() - radius, center.y() + position.y() - radius, 2 * radius, 2 * radius);
}

// The frame drawn rotated about its origin into the middle of a pooled
// scratch bitmap of the bounds' size.
rt::Ref<display::BitmapData> rotatedFrame(const BkSprite& sprite, const display::BitmapData& frame,
                                          const BkRect& bounds, BkMatrix& matrix) {
  matrix.identity();
  matrix.translate(-sprite.origin->x(), -sprite.origin->y());
  matrix.rotate(std::numbers::pi / 180 * sprite.angle);
  matrix.translate(bounds.width * 0.5, bounds.height * 0.5);
  rt::Ref<display::BitmapData> scratch = BkBitmapDataPool::get(static_cast<int32_t>(std::floor(bounds.width)),
                                                               static_cast<int32_t>(std::floor(bounds.height)),
                                                               true, 0u, false);
  scratch->draw(frame, matrix, std::nullopt, std::nullopt, std::nullopt, false);
  return scratch;
}

// Alpha of a pixel; a pixel outside the bitmap reads as 0, as the display
// layer answers for it.
uint32_t alphaAt(const display::BitmapData& bitmap, int32_t px, int32_t py) {
  const uint32_t* pixels = bitmap.pixels();
  if (!pixels || px < 0 || py < 0 || px >= bitmap.width() || py >= bitmap.height()) return 0;
  return pixels[static_cast<size_t>(py) * bitmap.width() + px] >> 24;
}

// Pixel k of one region and pixel k of the other are the same screen pixel.
bool anyPixelPasses(const display::BitmapData& frameA, int32_t ax, int32_t ay, const display::BitmapData& frameB,
                    int32_t bx, int32_t by, int32_t width, int32_t height, int32_t tolerance) {
  const uint32_t threshold = static_cast<uint32_t>(std::max(tolerance, 0));
  for (int32_t row = 0; row < height; ++row) {
    for (int32_t col = 0; col < width; ++col) {
      if (alphaAt(frameA, ax + col, ay + row) >= threshold && alphaAt(frameB, bx + col, by + row) >= threshold) {
        return true;
      }
    }
  }
  return false;
}

// Scratch bitmaps of a rotated check go back to the pool however it ends.
struct ScratchFrames {
  rt::Ref<display::BitmapData> a;
  rt::Ref<display::BitmapData> b;
  ~ScratchFrames() {
    BkBitmapDataPool::put(a);
    BkBitmapDataPool::put(b);
  }
};

}  // namespace

void BkCollision::ensureStatics() {
  if (pointA) return;
  pointA = BkPoint::get();
  pointB = BkPoint::get();
  centerA = BkPoint::get();
  centerB = BkPoint::get();
  boundsA = BkRect::get();
  boundsB = BkRect::get();
  intersect = BkRect::get();
}

bool BkCollision::pixelPerfectCheck(BkSprite* contact, BkSprite* target, int32_t alphaTolerance, BkCamera* camera) {
  if (!contact || !target || !hasGeometry(*contact) || !hasGeometry(*target)) return false;
  ensureStatics();
  const bool considerRotation = contact->angle != 0 || target->angle != 0;
  if (!camera) camera = BkG::camera.get();
  if (!camera) return false;

  screenPosition(*contact, *camera, *pointA);
  screenPosition(*target, *camera, *pointB);
  if (considerRotation) {
    rotatedBounds(*contact, *pointA, *centerA, *boundsA);
    rotatedBounds(*target, *pointB, *centerB, *boundsB);
  } else {
    boundsA->set(pointA->x(), pointA->y(), contact->frameWidth, contact->frameHeight);
    boundsB->set(pointB->x(), pointB->y(), target->frameWidth, target->frameHeight);
  }
  intersect->set(0, 0, 0, 0);
  boundsA->intersection(boundsB, intersect);
  if (intersect->width < 1 || intersect->height < 1) return false;

  matrixA.identity();
  matrixA.translate(-(intersect->x - boundsA->x), -(intersect->y - boundsA->y));
  matrixB.identity();
  matrixB.translate(-(intersect->x - boundsB->x), -(intersect->y - boundsB->y));

  contact->drawFrame();
  target->drawFrame();
  rt::Ref<display::BitmapData> frameA = contact->framePixels;
  rt::Ref<display::BitmapData> frameB = target->framePixels;
  if (!frameA || !frameB) return false;

  const int32_t width = truncated(intersect->width);
  const int32_t height = truncated(intersect->height);
  ScratchFrames scratch;
  if (considerRotation) {
    scratch.a = rotatedFrame(*contact, *frameA, *boundsA, testMatrix);
    scratch.b = rotatedFrame(*target, *frameB, *boundsB, testMatrix);
    frameA = scratch.a;
    frameB = scratch.b;
  }
  // The overlap region in each frame's own pixels.
  boundsA->set(truncated(-matrixA.tx), truncated(-matrixA.ty), width, height);
  boundsB->set(truncated(-matrixB.tx), truncated(-matrixB.ty), width, height);
  boundsB->copyToFlash(flashRect);
  return anyPixelPasses(*frameA, truncated(boundsA->x), truncated(boundsA->y), *frameB, truncated(boundsB->x),
                        truncated(boundsB->y), width, height, alphaTolerance);
}

bool BkCollision::pixelPerfectPointCheck(int32_t pointX, int32_t pointY, BkSprite* target, int32_t alphaTolerance) {
  if (!target) return false;
  if (!BkMath::pointInCoordinates(pointX, pointY, std::floor(target->x), std::floor(target->y),
                                  truncated(target->width), truncated(target->height))) {
    return false;
  }
  // In tile mode the frame is painted afresh; in blit mode only when it
  // changed since it was last painted (or was never painted).
  target->drawFrame();
  if (!target->framePixels) return false;
  const uint32_t pixel = target->framePixels->getPixel32(static_cast<int32_t>(std::floor(pointX - target->x)),
                                                         static_cast<int32_t>(std::floor(pointY - target->y)));
  int32_t alpha = static_cast<int32_t>(pixel >> 24);
  if (BkG::renderTile) alpha = truncated(alpha * target->alpha);
  return alpha >= alphaTolerance;
}

}  // namespace brindlekit
