#pragma once
// The controller families the engine knows; UNKNOWN gets the XInput mapping.
#include <cstdint>
#include <string>

namespace brindlekit {

enum class BkGamepadModel : int32_t {
  LOGITECH, OUYA, PS4, PSVITA, XINPUT, MAYFLASH_WII_REMOTE, WII_REMOTE, MFI, SWITCH_PRO, SWITCH_JOYCON_LEFT,
  SWITCH_JOYCON_RIGHT, UNKNOWN,
};

// The value's name ("PS4").
std::string nameOf(BkGamepadModel model);

}  // namespace brindlekit
