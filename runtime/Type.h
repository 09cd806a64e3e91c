#pragma once
// Classes and enumerations by name: resolving them, creating instances and
// enum values from argument lists, and asking what an object is.
#include <string>
#include <string_view>

#include "runtime/ClassInfo.h"
#include "runtime/EnumInfo.h"

namespace rt {

class Type {
 public:
  // Null when nothing is registered under the name.
  static const ClassInfo* resolveClass(std::string_view name);
  static const EnumInfo* resolveEnum(std::string_view name);

  // Runs the class's registered constructor with the arguments; throws when
  // the class is null or cannot be created by name.
  static Dynamic createInstance(const ClassInfo* info, Args args);
  // See EnumInfo::create for the two errors.
  static Dynamic createEnum(const EnumInfo* info, std::string_view constructor, Args args);

  // The registered class of an object reference; null for anything else.
  static const ClassInfo* getClass(const Dynamic& value);
  // The full registered name ("brindlekit.BkSprite"); "" for null.
  static std::string getClassName(const ClassInfo* info);
  // True when value is an object of the class or of a subclass of it.
  static bool isOfType(const Dynamic& value, const ClassInfo* info);
};

}  // namespace rt
