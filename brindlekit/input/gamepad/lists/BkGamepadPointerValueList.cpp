/*
 * Reads the pointer axes from the gamepad once its mapping is found to support a pointer; with no
 * gamepad, no mapping or an unset flag the value is 0.
 */
#include "brindlekit/input/gamepad/lists/BkGamepadPointerValueList.h"

#include "brindlekit/input/gamepad/BkGamepad.h"

namespace brindlekit {

double BkGamepadPointerValueList::get_X() const { return getAxis(BkGamepadInputID::POINTER_X); }

double BkGamepadPointerValueList::get_Y() const { return getAxis(BkGamepadInputID::POINTER_Y); }

double BkGamepadPointerValueList::getAxis(int32_t id) const { return get_isSupported() ? gamepad->getAxis(id) : 0; }

bool BkGamepadPointerValueList::get_isSupported() const {
  return gamepad && gamepad->mapping && gamepad->mapping->supportsPointer;
}

}  // namespace brindlekit
