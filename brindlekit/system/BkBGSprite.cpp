/*
 * Fills each visible, existing camera's view with one colour by stretching a private one-pixel
 * graphic, through drawQuad when it is set and the camera's own drawPixels otherwise.
 */
#include "brindlekit/system/BkBGSprite.h"

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"

namespace brindlekit {

BkBGSprite::QuadDrawer BkBGSprite::drawQuad;

BkBGSprite::BkBGSprite() : BkSprite(0, 0) {}

void BkBGSprite::construct() {
  BkSprite::construct();
  // Each background owns its pixel, so recolouring one leaves the others alone.
  makeGraphic(1, 1, 0xFFFFFFFF, true, BkG::bitmap->getUniqueKey(std::string("bg_graphic_")));
  scrollFactor->set(0, 0);
}

void BkBGSprite::draw() {
  BkCameraListRef cameras = get_cameras();
  if (!cameras || !_frame) return;
  for (const rt::Ref<BkCamera>& camera : *cameras) {
    if (!camera || !camera->visible || !camera->exists) continue;
    // The matrix is shared by all cameras, so without this reset each scale would multiply the
    // previous one.
    _matrix.identity();
    _matrix.scale(camera->viewWidth, camera->viewHeight);
    if (drawQuad) {
      drawQuad(*camera, _frame, _matrix, colorTransform);
    } else {
      camera->drawPixels(_frame.get(), nullptr, _matrix, &colorTransform);
    }
  }
}

}  // namespace brindlekit
