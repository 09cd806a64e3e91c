/*
 * Turns the mouse's position into scaled movement between samples and passes it on as x and y
 * values.
 */
#include "brindlekit/input/actions/BkActionInputAnalogMouseMotion.h"

#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/input/mouse/BkMouse.h"

namespace brindlekit {

void BkActionInputAnalogMouseMotion::update() {
  if (BkG::mouse) updateXYPosition(BkG::mouse->x, BkG::mouse->y);
}

void BkActionInputAnalogMouseMotion::updateXYPosition(double mouseX, double mouseY) {
  if (!_sampled) {
    // Motion is measured between two samples; the first one has none.
    lastX = mouseX;
    lastY = mouseY;
    _sampled = true;
  }
  double dx = mouseX - lastX;
  double dy = mouseY - lastY;
  lastX = mouseX;
  lastY = mouseY;
  if (invertX) dx = -dx;
  if (invertY) dy = -dy;
  dx /= pixelsPerUnit;
  dy /= pixelsPerUnit;
  // The zone applies after scaling, so it is in units: with 10 pixels per unit and a zone of 0.1,
  // a 1-pixel move gives 0.1 and still counts.
  if (deadZone > std::abs(dx)) dx = 0;
  if (deadZone > std::abs(dy)) dy = 0;
  updateValues(dx, dy);
}

}  // namespace brindlekit
