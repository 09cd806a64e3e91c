#include "brindlekit/input/actions/BkActionInputAnalogMousePosition.h"

#include "brindlekit/BkG.h"
#include "brindlekit/input/mouse/BkMouse.h"

namespace brindlekit {

void BkActionInputAnalogMousePosition::update() {
  if (BkG::mouse) updateValues(BkG::mouse->x, BkG::mouse->y);
}

void BkActionInputAnalogMousePosition::updateValues(double newX, double newY) {
  // NaN differs from everything, itself included: it counts as moved.
  if (newX != x) {
    xMoved.press();
  } else {
    xMoved.release();
  }
  if (newY != y) {
    yMoved.press();
  } else {
    yMoved.release();
  }
  x = newX;
  y = newY;
}

}  // namespace brindlekit
