/*
 * Zeroes the motion while the chosen mouse button is missing or up, so the base class lets both
 * axes go instead of reporting movement.
 */
#include "brindlekit/input/actions/BkActionInputAnalogClickAndDragMouseMotion.h"

#include "brindlekit/input/mouse/BkMouseButton.h"

namespace brindlekit {

void BkActionInputAnalogClickAndDragMouseMotion::updateValues(double newX, double newY) {
  const BkMouseButton* held = BkMouseButton::getByID(button);
  if (!held || !held->get_pressed()) {
    newX = 0;
    newY = 0;
  }
  BkActionInputAnalog::updateValues(newX, newY);
}

}  // namespace brindlekit
