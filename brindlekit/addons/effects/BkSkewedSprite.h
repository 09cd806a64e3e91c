#pragma once
// A sprite sheared along x and y by angles in degrees, or drawn through a
// matrix its owner supplies in place of its rotation and shear. The shear
// acts after scale and rotation, about the sprite's origin.
#include "brindlekit/BkSprite.h"
#include "display/geom/Matrix.h"

namespace brindlekit {

class BkSkewedSprite : public BkSprite {
 public:
  // Shear angles in degrees: x shears horizontally, y vertically.
  rt::Ref<BkPoint> skew = BkPoint::get(0, 0);
  // Used instead of rotation and shear while matrixExposed is set.
  display::Matrix transformMatrix;
  bool matrixExposed = false;
  display::Matrix _skewMatrix;

  using BkSprite::BkSprite;
  static void registerClass();

  void destroy() override;
  bool isSimpleRender(BkCamera* camera) override;
  void drawComplex(BkCamera* camera) override;
  void updateSkewMatrix();
};

}  // namespace brindlekit
