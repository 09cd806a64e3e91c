#pragma once
// How tweens reach the members of the objects they move, by name: reading a
// member through its getter, walking a dotted path ("scale.x") and resolving
// a numeric member once into an accessor that the tween then reads and
// writes every step without looking the name up again. Writes run the
// member's setter, so tweening `x` of an object moves it through set_x.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/PropertyAccessor.h"

namespace brindlekit {

class TweenTargets {
 public:
  TweenTargets() = delete;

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
  // The numeric member resolved for repeated access; nullopt when it cannot be.
  static std::optional<rt::PropertyAccessor> resolveFloat(const rt::Dynamic& target,
                                                          std::string_view name);
  // Follows the leading components of `path` from `object`; nullopt when one
  // of them is not an object.
  static std::optional<FieldTarget> resolvePath(const rt::Dynamic& object, std::string_view path);
  // The field names of a values container in the order it lists them;
  // nullopt when the value is no container of named values.
  static std::optional<std::vector<std::string>> fieldNames(const rt::Dynamic& container);
};

}  // namespace brindlekit
