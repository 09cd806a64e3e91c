/*
 * Opens a new KeyBindMenu over the current options menu; without one, press does nothing.
 */
#include "source/options/entries/DFJKOption.h"

#include "source/options/KeyBindMenu.h"
#include "source/options/OptionsMenu.h"

namespace beatwick {

bool DFJKOption::press() {
  if (OptionsMenu::instance) OptionsMenu::instance->openSubState(rt::make<KeyBindMenu>());
  return false;
}

}  // namespace beatwick
