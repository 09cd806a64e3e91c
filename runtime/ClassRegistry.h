#pragma once
// The table of every class and enumeration reachable by name. Filled by
// explicit registration functions called in dependency order at start-up (a
// class's base before the class); see ClassBuilder.h for how to register.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "runtime/ClassInfo.h"
#include "runtime/EnumInfo.h"

namespace rt {

class ClassRegistry {
 public:
  static ClassRegistry& instance();

  // Registering the same C++ type under the same name again returns the
  // existing entry (an init function may run twice, e.g. in tests); any other
  // clash of name or type throws.
  ClassInfo& addClass(std::string name, std::type_index type, const ClassInfo* base,
                      ClassInfo::InstanceTest isInstance);
  EnumInfo& addEnum(std::string name);
  // The enumeration whose values a C++ enum type's fields and parameters take:
  // a write by name of any other number is refused.
  template <class E>
  EnumInfo& addEnum(std::string name) {
    EnumInfo& info = addEnum(std::move(name));
    enumsByType_[std::type_index(typeid(E))] = &info;
    return info;
  }

  const ClassInfo* findClass(std::string_view name) const;
  const ClassInfo* findClass(std::type_index type) const;
  template <class T>
  const ClassInfo* classOf() const { return findClass(std::type_index(typeid(T))); }
  const EnumInfo* findEnum(std::string_view name) const;
  const EnumInfo* findEnum(std::type_index type) const;

  // The class of an object: its exact C++ type when that is registered, else
  // the most derived registered class it is an instance of; null when none.
  const ClassInfo* classOf(const Object& object) const;

 private:
  ClassRegistry();

  std::unordered_map<std::string, std::unique_ptr<ClassInfo>> byName_;
  std::unordered_map<std::type_index, ClassInfo*> byType_;
  std::unordered_map<std::string, std::unique_ptr<EnumInfo>> enums_;
  std::unordered_map<std::type_index, const EnumInfo*> enumsByType_;
  // Nearest registered class of unregistered types, found once per type.
  mutable std::unordered_map<std::type_index, const ClassInfo*> ancestorCache_;
};

}  // namespace rt
