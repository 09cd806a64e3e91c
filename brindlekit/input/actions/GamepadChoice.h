#pragma once
// The pad a gamepad action input's device id names: the first pad with
// input (FIRST_ACTIVE), or the pad in that slot of the manager's active
// list; none for any other id or while there is no gamepad manager.
#include "brindlekit/BkG.h"
#include "brindlekit/input/actions/BkInputDeviceID.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"

namespace brindlekit {

inline BkGamepad* gamepadChosenBy(int32_t deviceID) {
  if (!BkG::gamepads) return nullptr;
  if (deviceID == BkInputDeviceID::FIRST_ACTIVE) return BkG::gamepads->getFirstActiveGamepad();
  return deviceID >= 0 ? BkG::gamepads->getByID(deviceID) : nullptr;
}

}  // namespace brindlekit
