#include "brindlekit/BkCamera.h"

#include "brindlekit/BkG.h"

namespace brindlekit {

BkCameraListRef BkCamera::defaultCameras;
double BkCamera::defaultZoom = 1.0;

BkCamera::BkCamera(double x, double y, int32_t width, int32_t height, double zoom)
    : x(x),
      y(y),
      width(width <= 0 ? BkG::width : width),
      height(height <= 0 ? BkG::height : height),
      zoom(zoom == 0 ? defaultZoom : zoom) {}

// The view is the camera rectangle seen through the zoom, centred on the camera.
double BkCamera::viewOffsetX() const { return 0.5 * width * (zoom - 1) / zoom; }
double BkCamera::viewOffsetY() const { return 0.5 * height * (zoom - 1) / zoom; }
double BkCamera::viewOffsetWidth() const { return width - viewOffsetX(); }
double BkCamera::viewOffsetHeight() const { return height - viewOffsetY(); }

void BkCamera::onResize() {}
void BkCamera::clearDrawStack() {}
void BkCamera::fill(uint32_t, bool, double) {}
void BkCamera::render() {}
void BkCamera::drawFX() {}

}  // namespace brindlekit
