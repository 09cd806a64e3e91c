#pragma once
// A numeric member of one object, looked up by name once and then read and
// written with no string lookup: the tween engine resolves "alpha" of a sprite
// when a tween starts and writes it every frame.
//
//   rt::PropertyAccessor alpha = rt::PropertyAccessor::resolve(sprite, "alpha");
//   alpha.set(alpha.get() + 0.1);   // runs set_alpha, like a property write by name
//
// Writes go through the setter when the member has one (property semantics).
// Anonymous objects work too, through their field lookup. The accessor keeps
// its target alive.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Member.h"

namespace rt {

class PropertyAccessor {
 public:
  PropertyAccessor() = default;

  // Throws rt::Error when the target has no such member, or when it is not a
  // number (has no numeric getter and setter).
  static PropertyAccessor resolve(const Dynamic& target, std::string_view name);
  // Null when the member is missing or not numeric.
  static std::optional<PropertyAccessor> tryResolve(const Dynamic& target, std::string_view name);

  double get() const {
    if (member_) return member_->getFloat(*object_);
    return readAnonymous();
  }
  void set(double value) const {
    if (member_) return member_->setFloat(*object_, value);
    writeAnonymous(value);
  }

  Object* target() const noexcept { return object_.get(); }
  const std::string& name() const noexcept { return name_; }
  bool valid() const noexcept { return static_cast<bool>(object_); }

 private:
  double readAnonymous() const;
  void writeAnonymous(double value) const;

  Ref<Object> object_;
  const Member* member_ = nullptr;  // null for anonymous objects
  std::string name_;
};

}  // namespace rt
