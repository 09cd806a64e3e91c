#pragma once
// The menus' one-shot sounds ("scrollMenu", "confirmMenu", "cancelMenu"),
// played by short name through the asset path rules.
#include <string>

namespace beatwick {

class MenuSound {
 public:
  MenuSound() = delete;
  static void play(const std::string& key, double volume = 1);
};

}  // namespace beatwick
