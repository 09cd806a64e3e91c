/*
 * Binds keys, buttons, the wheel and other pressable objects to an on/off action. The adders wrap
 * each source in an input object and return the action, so calls can be chained. Polling is left
 * to the base, and this class adds the callback on a true result.
 */
#include "brindlekit/input/actions/BkActionDigital.h"

#include "brindlekit/input/actions/BkActionInputDigitalGamepad.h"
#include "brindlekit/input/actions/BkActionInputDigitalIBkInput.h"
#include "brindlekit/input/actions/BkActionInputDigitalKeyboard.h"
#include "brindlekit/input/actions/BkActionInputDigitalMouse.h"
#include "brindlekit/input/actions/BkActionInputDigitalMouseWheel.h"

namespace brindlekit {

BkActionDigital& BkActionDigital::add(const rt::Ref<BkActionInput>& input) {
  addGenericInput(input);
  return *this;
}

BkActionDigital& BkActionDigital::addKey(int32_t key, BkInputState trigger) {
  return add(rt::make<BkActionInputDigitalKeyboard>(key, trigger));
}

BkActionDigital& BkActionDigital::addGamepad(int32_t inputID, BkInputState trigger, int32_t gamepadID) {
  return add(rt::make<BkActionInputDigitalGamepad>(inputID, trigger, gamepadID));
}

BkActionDigital& BkActionDigital::addMouse(int32_t buttonID, BkInputState trigger) {
  return add(rt::make<BkActionInputDigitalMouse>(buttonID, trigger));
}

BkActionDigital& BkActionDigital::addMouseWheel(bool positive, BkInputState trigger) {
  return add(rt::make<BkActionInputDigitalMouseWheel>(positive, trigger));
}

BkActionDigital& BkActionDigital::addInput(IBkInput* input, BkInputState trigger) {
  return add(rt::make<BkActionInputDigitalIBkInput>(input, trigger));
}

// The callback must not call check() on the same action: the step's stored result is still true,
// so it would call itself without end. It can read triggered instead.
bool BkActionDigital::check() {
  const bool result = BkAction::check();
  if (result && callback) callback(*this);
  return result;
}

// The callback goes first, so a check made while the inputs are being destroyed cannot run it.
void BkActionDigital::destroy() {
  callback = nullptr;
  BkAction::destroy();
}

}  // namespace brindlekit
