#include "brindlekit/input/actions/BkActionInputDigitalKeyboard.h"

#include "brindlekit/BkG.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"

namespace brindlekit {

bool BkActionInputDigitalKeyboard::check(BkAction&) {
  using namespace BkInputStates;
  // The registry's keyboard; none before the game starts its inputs.
  const BkKeyboard* keys = BkG::keys.get();
  if (!keys) return false;
  // A binding to no key (a saved name the key table does not know) never
  // fires; the keyboard's own NONE query means "no key is down".
  if (inputID == BkKey::NONE) return trigger == RELEASED;
  switch (trigger) {
    case PRESSED: return keys->checkStatus(inputID, PRESSED) || keys->checkStatus(inputID, JUST_PRESSED);
    case RELEASED: return keys->checkStatus(inputID, RELEASED) || keys->checkStatus(inputID, JUST_RELEASED);
    case JUST_PRESSED: return keys->checkStatus(inputID, JUST_PRESSED);
    case JUST_RELEASED: return keys->checkStatus(inputID, JUST_RELEASED);
    default: return false;
  }
}

double BkActionInputDigitalKeyboard::triggerTimeMs() const {
  using namespace BkInputStates;
  const BkKeyboard* keys = BkG::keys.get();
  const BkInput* key = keys ? keys->getKey(inputID) : nullptr;
  if (!key) return BkInput::kNoTime;
  return trigger == RELEASED || trigger == JUST_RELEASED ? key->releaseTimeMs : key->pressTimeMs;
}

}  // namespace brindlekit
