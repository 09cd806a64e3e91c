#pragma once
// The string-map kind of Dynamic: values by string key, iterated in key order
// so that anything written from a map comes out the same every run.
#include <map>
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace rt {

class StringMap : public Object {
 public:
  bool exists(std::string_view key) const { return entries.find(key) != entries.end(); }
  // A missing key reads as null.
  Dynamic get(std::string_view key) const {
    auto it = entries.find(key);
    return it == entries.end() ? Dynamic() : it->second;
  }
  void set(std::string_view key, Dynamic value) { entries.insert_or_assign(std::string(key), std::move(value)); }
  bool remove(std::string_view key) {
    auto it = entries.find(key);
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
  }

  std::map<std::string, Dynamic, std::less<>> entries;
};

}  // namespace rt
