/*
 * Turns a device kind into its text. The switch has no default, so compilers can warn when a new
 * enumerator lacks a case; a number outside the enum falls through to "UNKNOWN".
 */
#include "brindlekit/input/actions/BkInputDevice.h"

namespace brindlekit {

std::string nameOf(BkInputDevice device) {
  switch (device) {
    case BkInputDevice::UNKNOWN: return "UNKNOWN";
    case BkInputDevice::MOUSE: return "MOUSE";
    case BkInputDevice::MOUSE_WHEEL: return "MOUSE_WHEEL";
    case BkInputDevice::KEYBOARD: return "KEYBOARD";
    case BkInputDevice::GAMEPAD: return "GAMEPAD";
    case BkInputDevice::STEAM_CONTROLLER: return "STEAM_CONTROLLER";
    case BkInputDevice::IBKINPUT_OBJECT: return "IBKINPUT_OBJECT";
    case BkInputDevice::OTHER: return "OTHER";
    case BkInputDevice::ALL: return "ALL";
    case BkInputDevice::NONE: return "NONE";
  }
  return "UNKNOWN";
}

}  // namespace brindlekit
