/*
 * Builds the lookup tables between key names and key codes from one macro list and answers every
 * lookup from them. The tables are created on first use and are read-only afterwards.
 */
#include "brindlekit/input/keyboard/BkKey.h"

#include <algorithm>
#include <cctype>

namespace brindlekit {

namespace {

struct KeyTables {
  std::map<std::string, int32_t> fromName;
  std::map<int32_t, std::string> toName;
  std::vector<int32_t> codes;

  KeyTables() {
    fromName.emplace("ANY", BkKey::ANY);
    toName.emplace(BkKey::ANY, "ANY");
#define BK_KEY_ENTRY(NAME, CODE) add(#NAME, CODE);
    BK_KEY_TABLE(BK_KEY_ENTRY)
#undef BK_KEY_ENTRY
  }

  void add(const char* name, int32_t code) {
    // emplace keeps an existing entry, so if two names shared a code, both would map to it but
    // toName would return the first.
    fromName.emplace(name, code);
    toName.emplace(code, name);
    codes.push_back(code);
  }
};

const KeyTables& tables() {
  // A local static is built once, even when several threads arrive together, so init() may be
  // repeated or left to the first lookup.
  static const KeyTables instance;
  return instance;
}

}  // namespace

void BkKey::init() { tables(); }

const std::map<std::string, int32_t>& BkKey::fromStringMap() { return tables().fromName; }
const std::map<int32_t, std::string>& BkKey::toStringMap() { return tables().toName; }
const std::vector<int32_t>& BkKey::keyCodes() { return tables().codes; }

int32_t BkKey::fromString(const std::optional<std::string>& name) {
  if (!name) return NONE;
  std::string upper = *name;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const auto& map = fromStringMap();
  auto found = map.find(upper);
  return found == map.end() ? NONE : found->second;
}

std::optional<std::string> BkKey::toString(int32_t code) {
  const auto& map = toStringMap();
  auto found = map.find(code);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

}  // namespace brindlekit
