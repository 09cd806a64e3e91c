#pragma once
// How tweens reach the members of the objects they move, by name: reading a
// member, walking a dotted path ("scale.x") and resolving a numeric member
// once into an accessor that the tween then reads and writes every step
// without looking the name up again.
//
// Anonymous objects and string maps are addressed through their own fields.
// Engine objects are addressed through the runtime's reflection registry
// (getters and setters, so writing `x` of an object runs its setter).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace brindlekit {

class TweenTargets {
 public:
  TweenTargets() = delete;

  // A numeric member resolved once.
  struct FloatAccessor {
    std::function<double()> get;
    std::function<void(double)> set;
    explicit operator bool() const { return get && set; }
  };

  // The last component of a path and the object that owns it.
  struct FieldTarget {
    rt::Dynamic object;
    std::string field;
  };

  // Structures, instances, arrays, strings and classes count as objects;
  // numbers, booleans, functions and null do not.
  static bool isObject(const rt::Dynamic& value);
  // The object behind a value, for comparisons by identity (null if none).
  static const rt::Object* identity(const rt::Dynamic& value);
  // The member `name` of `target` read by name (null when it has none).
  static rt::Dynamic read(const rt::Dynamic& target, std::string_view name);
  // The member resolved for repeated access; empty when it cannot be resolved.
  static FloatAccessor resolveFloat(const rt::Dynamic& target, const std::string& name);
  // Follows the leading components of `path` from `object`; nullopt when one
  // of them is not an object.
  static std::optional<FieldTarget> resolvePath(const rt::Dynamic& object, std::string_view path);
  // The field names of a values container, in the order it lists them.
  static std::optional<std::vector<std::string>> fieldNames(const rt::Dynamic& container);
};

}  // namespace brindlekit
