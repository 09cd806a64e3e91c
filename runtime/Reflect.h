#pragma once
// Access to members by name at run time. A target is a Dynamic: an object
// reference (members of its registered class and bases), an anonymous object
// (its fields) or a class reference (its statics).
//
// Two kinds of write, as callers need both:
//  - setProperty runs the member's setter when it has one (a tween writing "x"
//    moves the object through set_x); plain fields are stored.
//  - setField stores into the field itself and never runs a setter; a property
//    without registered storage falls back to its setter.
// Reads mirror them: getProperty uses the getter first, field the storage first.
// Reading a missing member gives null; a method reads as a function value bound
// to the target (equal to every other fetch of the same method on the same target).
// Writing a missing member of a class instance, a method or a read-only
// property throws rt::Error; anonymous objects simply gain the field.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassInfo.h"

namespace rt {

class Reflect {
 public:
  static Dynamic field(const Dynamic& target, std::string_view name);
  static Dynamic getProperty(const Dynamic& target, std::string_view name);
  static void setField(const Dynamic& target, std::string_view name, const Dynamic& value);
  static void setProperty(const Dynamic& target, std::string_view name, const Dynamic& value);
  static bool hasField(const Dynamic& target, std::string_view name);
  // Calls a method, or a function stored in a field, with the arguments.
  static Dynamic callMethod(const Dynamic& target, std::string_view name, Args args);
  // Names of the target's members (own class first, then its bases) or fields.
  static std::vector<std::string> fields(const Dynamic& target);

  // The member of an object's class, walking up its bases; null if none.
  static const Member* findMember(const Object& object, std::string_view name);
};

}  // namespace rt
