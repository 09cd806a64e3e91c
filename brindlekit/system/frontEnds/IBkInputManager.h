#pragma once
// The contract of every input manager the input front end serves (keyboard,
// mouse, touch, gamepads, the game's action manager): updated once per step,
// reset on game reset and state switches, told of window focus changes.
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"

namespace brindlekit {

class IBkInputManager : public rt::Object, public IBkDestroyable {
 public:
  virtual void reset() = 0;
  virtual void update() = 0;
  virtual void onFocus() = 0;
  virtual void onFocusLost() = 0;
};

}  // namespace brindlekit
