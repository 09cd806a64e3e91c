/*
 * A thin layer over ClassRegistry and the info objects it hands out: names resolve to info
 * pointers, which the other calls then use to create or inspect values.
 */
#include "runtime/Type.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"

namespace rt {

const ClassInfo* Type::resolveClass(std::string_view name) { return ClassRegistry::instance().findClass(name); }

const EnumInfo* Type::resolveEnum(std::string_view name) { return ClassRegistry::instance().findEnum(name); }

Dynamic Type::createInstance(const ClassInfo* info, Args args) {
  // A failed resolveClass can be passed straight in; the null turns into an Error here rather than
  // a crash.
  if (!info) throw Error("Cannot create an instance of a null class");
  return Dynamic(info->create(args));
}

Dynamic Type::createEnum(const EnumInfo* info, std::string_view constructor, Args args) {
  if (!info) throw Error("Cannot create a value of a null enumeration");
  return info->create(constructor, args);
}

const ClassInfo* Type::getClass(const Dynamic& value) {
  if (!value.isInstance()) return nullptr;
  return ClassRegistry::instance().classOf(*value.asInstance());
}

std::string Type::getClassName(const ClassInfo* info) { return info ? info->name() : std::string(); }

bool Type::isOfType(const Dynamic& value, const ClassInfo* info) {
  // Both checks must precede the next line, which dereferences info and the instance.
  if (!info || !value.isInstance()) return false;
  return info->isInstance(*value.asInstance());
}

}  // namespace rt
