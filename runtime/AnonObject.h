#pragma once
// The anonymous-object kind of Dynamic: named fields kept in insertion order
// (JSON objects decode into it, and encode back in the same order).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Dynamic.h"

namespace rt {

class AnonObject : public Object {
 public:
  bool has(std::string_view name) const noexcept { return find(name) != nullptr; }
  // A missing field reads as null.
  Dynamic get(std::string_view name) const;
  // Replaces the value of an existing field in place, else appends the field.
  void set(std::string_view name, Dynamic value);
  bool remove(std::string_view name);

  const std::vector<std::pair<std::string, Dynamic>>& fields() const noexcept { return fields_; }
  size_t size() const noexcept { return fields_.size(); }

 private:
  const Dynamic* find(std::string_view name) const noexcept;

  std::vector<std::pair<std::string, Dynamic>> fields_;
};

}  // namespace rt
