#pragma once
// Reads of the game's save keys where they are used. A key never written,
// or no save bound at all, reads as null, which counts as false and 0.
#include <string_view>

#include "runtime/Dynamic.h"

namespace beatwick {

class SaveValue {
 public:
  static rt::Dynamic get(std::string_view key);
  static bool has(std::string_view key);
  // True only for the Bool true or a number other than 0.
  static bool isTrue(std::string_view key);
  // The number stored under the key; 0 for an absent key or any other kind.
  static double number(std::string_view key);
};

}  // namespace beatwick
