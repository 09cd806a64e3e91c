#include "brindlekit/BkCamera.h"

#include "brindlekit/BkG.h"
#include "brindlekit/util/BkDestroyUtil.h"

namespace brindlekit {

BkCameraListRef BkCamera::defaultCameras;
double BkCamera::defaultZoom = 1.0;

BkCamera::BkCamera(double x, double y, int32_t width, int32_t height, double zoom)
    : x(x),
      y(y),
      width(width <= 0 ? BkG::width : width),
      height(height <= 0 ? BkG::height : height),
      zoom(zoom == 0 ? defaultZoom : zoom),
      initialZoom(this->zoom) {
  calcOffsets();
}

void BkCamera::calcOffsets() {
  viewOffsetX = (zoom - initialZoom) * (width * 0.5) / zoom;
  viewOffsetY = (zoom - initialZoom) * (height * 0.5) / zoom;
  viewOffsetWidth = width - viewOffsetX;
  viewOffsetHeight = height - viewOffsetY;
  viewWidth = width - 2 * viewOffsetX;
  viewHeight = height - 2 * viewOffsetY;
}

double BkCamera::set_zoom(double value) {
  zoom = value == 0 ? defaultZoom : value;
  calcOffsets();
  return zoom;
}

BkRect& BkCamera::transformRect(BkRect& rect) const {
  if (BkG::renderBlit) rect.offset(-viewOffsetX, -viewOffsetY);
  return rect;
}

void BkCamera::destroy() {
  BkBasic::destroy();
  scroll = BkDestroyUtil::put(scroll);
}

void BkCamera::onResize() {}
void BkCamera::clearDrawStack() {}
void BkCamera::fill(uint32_t, bool, double) {}
void BkCamera::render() {}
void BkCamera::drawFX() {}

}  // namespace brindlekit
