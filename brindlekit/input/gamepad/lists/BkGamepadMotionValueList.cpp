/*
 * Reads the tilt axes from the gamepad, but only after its mapping is found to support motion, so
 * a null gamepad, a null mapping or an unset flag gives 0.
 */
#include "brindlekit/input/gamepad/lists/BkGamepadMotionValueList.h"

#include "brindlekit/input/gamepad/BkGamepad.h"

namespace brindlekit {

double BkGamepadMotionValueList::get_TILT_PITCH() const { return getAxis(BkGamepadInputID::TILT_PITCH); }

double BkGamepadMotionValueList::get_TILT_ROLL() const { return getAxis(BkGamepadInputID::TILT_ROLL); }

double BkGamepadMotionValueList::getAxis(int32_t id) const { return get_isSupported() ? gamepad->getAxis(id) : 0; }

bool BkGamepadMotionValueList::get_isSupported() const {
  return gamepad && gamepad->mapping && gamepad->mapping->supportsMotion;
}

}  // namespace brindlekit
