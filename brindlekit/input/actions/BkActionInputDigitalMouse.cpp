/*
 * Looks the mouse button up on each check; an id with no button passes no trigger, not even
 * RELEASED.
 */
#include "brindlekit/input/actions/BkActionInputDigitalMouse.h"

#include "brindlekit/input/mouse/BkMouseButton.h"

namespace brindlekit {

bool BkActionInputDigitalMouse::check(BkAction&) {
  const BkMouseButton* button = BkMouseButton::getByID(inputID);
  return button && compareState(trigger, button->current);
}

}  // namespace brindlekit
