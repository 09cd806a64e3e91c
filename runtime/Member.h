#pragma once
// One entry of a class's reflection table: a field, a property, a method or a
// static. Thunks are plain function pointers made by ClassBuilder, so using an
// entry costs one indirect call and no lookup.
#include <functional>
#include <string>

#include "runtime/Dynamic.h"

namespace rt {

struct Member {
  enum class Kind { Field, Property, Method, StaticField, StaticMethod };

  std::string name;
  Kind kind = Kind::Field;

  // The stored value itself (fields, and properties registered with their
  // storage). Writing here never runs a setter.
  Dynamic (*readStorage)(Object&) = nullptr;
  void (*writeStorage)(Object&, const Dynamic&) = nullptr;
  // The accessors of a property: get_<name> / set_<name>.
  Dynamic (*getter)(Object&) = nullptr;
  void (*setter)(Object&, const Dynamic&) = nullptr;
  // Numeric fast path for resolved accessors: reads through the getter (else
  // the storage) and writes through the setter (else the storage).
  double (*getFloat)(Object&) = nullptr;
  void (*setFloat)(Object&, double) = nullptr;

  // Methods.
  std::function<Dynamic(Object&, Args)> invoke;

  // Statics: value access, or the one function value of a static function
  // (the same value every time it is fetched, so it compares equal to itself).
  Dynamic (*readStatic)() = nullptr;
  void (*writeStatic)(const Dynamic&) = nullptr;
  Ref<Function> staticFunction;

  bool isInstanceMember() const noexcept {
    return kind == Kind::Field || kind == Kind::Property || kind == Kind::Method;
  }
};

}  // namespace rt
