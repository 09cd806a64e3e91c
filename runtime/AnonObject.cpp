/*
 * Keeps the fields in a flat vector searched from the front, so reading, writing or removing a
 * name takes time linear in the number of fields.
 */
#include "runtime/AnonObject.h"

#include <algorithm>

namespace rt {

const Dynamic* AnonObject::find(std::string_view name) const noexcept {
  for (const auto& field : fields_) {
    if (field.first == name) return &field.second;
  }
  return nullptr;
}

Dynamic AnonObject::get(std::string_view name) const {
  const Dynamic* value = find(name);
  return value ? *value : Dynamic();
}

void AnonObject::set(std::string_view name, Dynamic value) {
  for (auto& field : fields_) {
    if (field.first == name) {
      field.second = std::move(value);
      return;
    }
  }
  // Growing the vector may move the fields, so a pointer from find must not be kept across a set.
  fields_.emplace_back(std::string(name), std::move(value));
}

bool AnonObject::remove(std::string_view name) {
  auto it = std::find_if(fields_.begin(), fields_.end(),
                         [&](const auto& field) { return field.first == name; });
  if (it == fields_.end()) return false;
  fields_.erase(it);
  return true;
}

}  // namespace rt
