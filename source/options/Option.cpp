/*
 * Supplies the base entry's behaviour: construct fills display through the virtual updateDisplay,
 * so a subclass that does not override updateDisplay throws there.
 */
#include "source/options/Option.h"

#include "runtime/Error.h"

namespace beatwick {

namespace {
[[noreturn]] void stub() { throw rt::Error("stub!"); }
}  // namespace

void Option::construct() {
  rt::Object::construct();
  display = updateDisplay();
}

std::string Option::getValue() { stub(); }
bool Option::press() { stub(); }
std::string Option::updateDisplay() { stub(); }
bool Option::left() { stub(); }
bool Option::right() { stub(); }

}  // namespace beatwick
