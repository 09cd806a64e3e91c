#pragma once
// Translation of SDL's keyboard vocabulary into the engine's key codes, key
// locations and typed characters (US layout, as the engine's key table
// assumes).
#include <cstdint>

#include "host/KeyLocation.h"

namespace host {

class KeyCodes {
 public:
  // The engine key code for an SDL key symbol; 0 for keys the engine does not
  // know.
  static int32_t fromSdlKey(int32_t sdlKey);
  static KeyLocation locationOf(int32_t sdlKey);
  // The character a key types on its own given the shift and caps-lock
  // state; 0 when the key types nothing.
  static uint32_t charCodeOf(int32_t sdlKey, bool shift, bool capsLock);
};

}  // namespace host
