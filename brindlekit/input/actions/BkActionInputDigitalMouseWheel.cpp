/*
 * Treats wheel movement in one direction as a button press.
 */
#include "brindlekit/input/actions/BkActionInputDigitalMouseWheel.h"

#include "brindlekit/BkG.h"
#include "brindlekit/input/mouse/BkMouse.h"

namespace brindlekit {

void BkActionInputDigitalMouseWheel::update() {
  // Widened to 64 bits so that negating the lowest 32-bit value cannot overflow.
  const int64_t turned = BkG::mouse ? int64_t{BkG::mouse->wheel} * sign : 0;
  if (turned > 0) {
    input.press();
  } else {
    input.release();
  }
}

}  // namespace brindlekit
