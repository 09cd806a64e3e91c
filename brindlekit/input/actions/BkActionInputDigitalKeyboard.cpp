#include "brindlekit/input/actions/BkActionInputDigitalKeyboard.h"

#include "brindlekit/BkG.h"
#include "brindlekit/input/BkKeyManager.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"

namespace brindlekit {

namespace {

BkKeyManager* keyboard() {
  if (!BkG::inputs) return nullptr;
  for (const auto& manager : BkG::inputs->list) {
    if (auto* keys = dynamic_cast<BkKeyManager*>(manager.get())) return keys;
  }
  return nullptr;
}

}  // namespace

bool BkActionInputDigitalKeyboard::check(BkAction&) {
  using namespace BkInputStates;
  const BkKeyManager* keys = keyboard();
  if (!keys) return false;
  switch (trigger) {
    case PRESSED: return keys->checkStatus(inputID, PRESSED) || keys->checkStatus(inputID, JUST_PRESSED);
    case RELEASED: return keys->checkStatus(inputID, RELEASED) || keys->checkStatus(inputID, JUST_RELEASED);
    case JUST_PRESSED: return keys->checkStatus(inputID, JUST_PRESSED);
    case JUST_RELEASED: return keys->checkStatus(inputID, JUST_RELEASED);
    default: return false;
  }
}

}  // namespace brindlekit
