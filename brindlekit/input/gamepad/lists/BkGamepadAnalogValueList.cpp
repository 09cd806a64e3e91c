/*
 * Reads analog values by forwarding a logical id to the gamepad, with 0 when there is none. The
 * two axes of a stick share one stick id, and getXAxis or getYAxis picks the axis, while triggers
 * and pointer axes have ids of their own.
 */
#include "brindlekit/input/gamepad/lists/BkGamepadAnalogValueList.h"

#include "brindlekit/input/gamepad/BkGamepad.h"

namespace brindlekit {

using I = BkGamepadInputID;

double BkGamepadAnalogValueList::get_LEFT_STICK_X() const { return getXAxis(I::LEFT_ANALOG_STICK); }
double BkGamepadAnalogValueList::get_LEFT_STICK_Y() const { return getYAxis(I::LEFT_ANALOG_STICK); }
double BkGamepadAnalogValueList::get_RIGHT_STICK_X() const { return getXAxis(I::RIGHT_ANALOG_STICK); }
double BkGamepadAnalogValueList::get_RIGHT_STICK_Y() const { return getYAxis(I::RIGHT_ANALOG_STICK); }
double BkGamepadAnalogValueList::get_LEFT_TRIGGER() const { return getAxis(I::LEFT_TRIGGER); }
double BkGamepadAnalogValueList::get_RIGHT_TRIGGER() const { return getAxis(I::RIGHT_TRIGGER); }
double BkGamepadAnalogValueList::get_POINTER_X() const { return getAxis(I::POINTER_X); }
double BkGamepadAnalogValueList::get_POINTER_Y() const { return getAxis(I::POINTER_Y); }

// Checks no support flag, unlike the motion and pointer lists, so a pointer read here reaches the
// gamepad whatever its mapping supports.
double BkGamepadAnalogValueList::getAxis(int32_t id) const { return gamepad ? gamepad->getAxis(id) : 0; }

double BkGamepadAnalogValueList::getXAxis(int32_t id) const { return gamepad ? gamepad->getXAxis(id) : 0; }

double BkGamepadAnalogValueList::getYAxis(int32_t id) const { return gamepad ? gamepad->getYAxis(id) : 0; }

}  // namespace brindlekit
