#pragma once
// Pixel-exact overlap of sprites: two sprites collide when, on a camera, they
// share at least one pixel where both frames are at least `tolerance` opaque
// (alpha 0-255; 1 accepts any pixel that is not fully transparent, 255 only
// fully opaque ones). Rotated sprites are first drawn rotated about their
// origin into scratch bitmaps from the bitmap pool; scale plays no part.
// Main thread only: the working values are shared statics.
#include <cstdint>

#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/math/BkMatrix.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "display/geom/Rectangle.h"

namespace brindlekit {

class BkCamera;
class BkSprite;
class BkTileblock;

class BkCollision : public rt::Object {
 public:
  BkCollision() = delete;

  static rt::Ref<BkPoint> pointA;
  static rt::Ref<BkPoint> pointB;
  static rt::Ref<BkPoint> centerA;
  static rt::Ref<BkPoint> centerB;
  static BkMatrix matrixA;
  static BkMatrix matrixB;
  static BkMatrix testMatrix;
  static rt::Ref<BkRect> boundsA;
  static rt::Ref<BkRect> boundsB;
  static rt::Ref<BkRect> intersect;
  static display::Rectangle flashRect;

  // The camera defaults to BkG.camera; without sprites, frames or a camera
  // the answer is false.
  static bool pixelPerfectCheck(BkSprite* contact, BkSprite* target, int32_t alphaTolerance = 1,
                                BkCamera* camera = nullptr);
  // Whether the world point lies in the sprite's box on a pixel at least
  // `alphaTolerance` opaque; neither the camera nor the offset applies.
  static bool pixelPerfectPointCheck(int32_t pointX, int32_t pointY, BkSprite* target, int32_t alphaTolerance = 1);
  // Four tile blocks along the edges of the camera's view (left, right, top,
  // bottom), outside or inside it, `thickness` thick; optionally the world
  // bounds then cover the walled area.
  static rt::Ref<BkTypedGroup<BkTileblock>> createCameraWall(BkCamera* camera, bool placeOutside,
                                                             int32_t thickness, bool adjustWorldBounds = false);
  static void registerClass();

 private:
  static void ensureStatics();
};

}  // namespace brindlekit
