/*
 * Turns a control into its name and back through one table, so both directions agree.
 */
#include "source/settings/Control.h"

#include <array>

namespace beatwick {

namespace {

// Must keep the enum's order, because a control's value is its index here.
constexpr std::array<const char*, 9> kNames = {"UP", "LEFT", "RIGHT", "DOWN", "RESET", "ACCEPT", "BACK", "PAUSE", "CHEAT"};

}  // namespace

const char* nameOf(Control control) { return kNames[static_cast<size_t>(control)]; }

std::optional<Control> controlFromName(const std::string& name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) return static_cast<Control>(i);
  }
  return std::nullopt;
}

}  // namespace beatwick
