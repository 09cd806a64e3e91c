/*
 * Pressing this option opens a KeyBindMenu on the current options menu, if there is one.
 */
#include "source/DFJKOption.h"

#include "source/KeyBindMenu.h"
#include "source/OptionsMenu.h"

namespace beatwick {

bool DFJKOption::press() {
  if (OptionsMenu::instance) OptionsMenu::instance->openSubState(rt::make<KeyBindMenu>());
  return false;
}

}  // namespace beatwick
