#pragma once
// A property's accessors called as methods by name: `get_<name>` reads the
// property and `set_<name>(value)` writes it through its setter, giving the
// value it then holds (what it was handed when it cannot be read), as a
// script calling the setter directly expects.
// Both go through the registered property, so a setter's checks and effects
// are the same whichever way a script reaches it.
#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/ClassBuilder.h"
#include "runtime/Dynamic.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

namespace brindlekit::reflection_args {

template <class Builder>
Builder& getterMethods(Builder& builder, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    builder.method("get_" + std::string(name), [property = std::string(name)](auto& target, rt::Args) {
      return rt::Reflect::getProperty(rt::Dynamic(rt::refOf(&target)), property);
    });
  }
  return builder;
}

template <class Builder>
Builder& setterMethods(Builder& builder, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    builder.method("set_" + std::string(name), [property = std::string(name)](auto& target, rt::Args a) {
      const rt::Dynamic self(rt::refOf(&target));
      const rt::Dynamic value = a.size() > 0 ? a[0] : rt::Dynamic();
      rt::Reflect::setProperty(self, property, value);
      // A property that cannot be read back gives what it was handed.
      const rt::Member* member = rt::Reflect::findMember(target, property);
      const bool readable = member && (member->getter || member->readStorage);
      return readable ? rt::Reflect::getProperty(self, property) : value;
    });
  }
  return builder;
}

// The accessor methods of a class registered before, added to its entry.
template <class C>
void accessorMethodsOf(std::string path, std::initializer_list<std::string_view> getters,
                       std::initializer_list<std::string_view> setters) {
  rt::ClassBuilder<C> builder(std::move(path));
  getterMethods(builder, getters);
  setterMethods(builder, setters);
}

}  // namespace brindlekit::reflection_args
