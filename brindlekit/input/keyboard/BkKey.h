#pragma once
// Key codes of the keyboard and their upper-case names, both ways. The names
// are what saved key bindings hold, so a name must always map back to the
// same code. Built once by init() before any keyboard exists.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/input/keyboard/BkKeyTable.h"

namespace brindlekit {

class BkKey {
 public:
  BkKey() = delete;

  static constexpr int32_t ANY = -2;
  static constexpr int32_t NONE = -1;
#define BK_KEY_CONSTANT(NAME, CODE) static constexpr int32_t NAME = CODE;
  BK_KEY_TABLE(BK_KEY_CONSTANT)
#undef BK_KEY_CONSTANT

  // ANY and every named key; NONE is in neither map.
  static const std::map<std::string, int32_t>& fromStringMap();
  static const std::map<int32_t, std::string>& toStringMap();
  // The codes of the named keys in table order (ANY and NONE left out): the
  // order of the keyboard's inputs.
  static const std::vector<int32_t>& keyCodes();

  // Case-insensitive; NONE for an unknown or missing name.
  static int32_t fromString(const std::optional<std::string>& name);
  // Null for a code no key carries (NONE included).
  static std::optional<std::string> toString(int32_t code);

  // Builds the tables; idempotent.
  static void init();
};

}  // namespace brindlekit
