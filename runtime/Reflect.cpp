/*
 * Reads, writes, calls and lists members by name on class instances, anonymous objects and class
 * references. The public getters and setters share read and write, which branch on the target's
 * kind and differ only in the Access passed along. For an instance, the class found through
 * ClassRegistry supplies a Member, and readMember or writeMember picks one of its thunks.
 * Conversion failures in writes and method calls are rethrown as Error with the member's name in
 * front.
 */
#include "runtime/Reflect.h"

#include <algorithm>

#include "runtime/ClassRegistry.h"
#include "runtime/ConversionError.h"
#include "runtime/Error.h"

namespace rt {

namespace {

// Decides which of a member's two thunks is tried first, storage for Field or accessor for
// Property; the other one stays as the fallback.
enum class Access { Field, Property };

// Null when the object's class is not registered, so callers test the result before using it.
const ClassInfo* classOfTarget(const Object& object) { return ClassRegistry::instance().classOf(object); }

std::string describe(const Object& object) {
  const ClassInfo* info = classOfTarget(object);
  return info ? info->name() : std::string("an unregistered class");
}

// A value of the wrong kind is refused naming the member it was given to (the
// text is built only then: writes by name run every frame).
template <class What, class Body>
auto naming(What&& what, Body&& body) {
  // Only ConversionError is translated; whatever else the body throws passes through unchanged.
  // The deduced return type lets the same helper wrap bodies that return nothing.
  try {
    return body();
  } catch (const ConversionError& e) {
    throw Error(what() + ": " + e.message());
  }
}

Dynamic invokeMember(Object& object, const Member& member, Args args) {
  return naming([&] { return "Cannot call " + member.name + " of " + describe(object); },
                [&] { return member.invoke(object, args); });
}

Dynamic boundMethod(const Ref<Object>& target, const Member& member) {
  const Member* key = &member;
  // The member's address goes to Function::bound as the key and is also used at each call, so the
  // Member must not move while the function value is in use. The lambda captures plain pointers
  // and retains nothing itself; the target's Ref is handed to Function::bound separately.
  return Dynamic(Function::bound(target, key, [object = target.get(), key](Args args) {
    return invokeMember(*object, *key, args);
  }));
}

Dynamic readMember(const Ref<Object>& target, const Member& member, Access access) {
  // Methods are handled first because their value is a function bound to the target, not something
  // a storage or getter thunk returns.
  if (member.kind == Member::Kind::Method) return boundMethod(target, member);
  auto first = access == Access::Field ? member.readStorage : member.getter;
  auto second = access == Access::Field ? member.getter : member.readStorage;
  if (first) return first(*target);
  if (second) return second(*target);
  // A member with neither thunk, such as a property that can only be written, reads as null.
  return Dynamic();
}

void writeMember(Object& target, const Member& member, const Dynamic& value, Access access) {
  auto first = access == Access::Field ? member.writeStorage : member.setter;
  auto second = access == Access::Field ? member.setter : member.writeStorage;
  // With Property access a plain field has no setter, so writeStorage is chosen; with Field access
  // a property without storage ends up at its setter. Having neither means the member is
  // read-only.
  auto chosen = first ? first : second;
  if (!chosen) throw Error("Cannot write " + member.name + " of " + describe(target));
  naming([&] { return "Cannot write " + member.name + " of " + describe(target); }, [&] { chosen(target, value); });
}

Dynamic readStatic(const ClassInfo& info, std::string_view name) {
  const Member* member = info.findStatic(name);
  if (!member) return Dynamic();
  // A static function returns its one stored function value, which keeps repeated fetches equal to
  // each other.
  if (member->staticFunction) return Dynamic(member->staticFunction);
  return member->readStatic ? member->readStatic() : Dynamic();
}

void writeStatic(const ClassInfo& info, std::string_view name, const Dynamic& value) {
  const Member* member = info.findStatic(name);
  // An unknown static and one without a write thunk are refused alike, whereas readStatic answers
  // null for an unknown name.
  if (!member || !member->writeStatic) {
    throw Error("Cannot write static " + std::string(name) + " of " + info.name());
  }
  naming([&] { return "Cannot write static " + std::string(name) + " of " + info.name(); },
         [&] { member->writeStatic(value); });
}

Dynamic read(const Dynamic& target, std::string_view name, Access access) {
  switch (target.kind()) {
    case Dynamic::Kind::Instance: {
      const Ref<Object>& object = target.asInstance();
      const Member* member = Reflect::findMember(*object, name);
      return member ? readMember(object, *member, access) : Dynamic();
    }
    case Dynamic::Kind::Object: return target.asObject()->get(name);
    case Dynamic::Kind::Class: return readStatic(*target.asClass(), name);
    // Reading from null, a number or another kind without members gives null, while write throws
    // for the same targets.
    default: return Dynamic();
  }
}

void write(const Dynamic& target, std::string_view name, const Dynamic& value, Access access) {
  switch (target.kind()) {
    case Dynamic::Kind::Instance: {
      Object& object = *target.asInstance();
      const Member* member = Reflect::findMember(object, name);
      if (!member) throw Error(describe(object) + " has no field " + std::string(name));
      if (member->kind == Member::Kind::Method) {
        throw Error("Cannot write method " + std::string(name) + " of " + describe(object));
      }
      return writeMember(object, *member, value, access);
    }
    case Dynamic::Kind::Object: return target.asObject()->set(name, value);
    case Dynamic::Kind::Class: return writeStatic(*target.asClass(), name, value);
    default: throw Error("Cannot write field " + std::string(name) + " of " + target.toString());
  }
}

}  // namespace

// Null covers both an unregistered class and an unknown name, so reads treat the two the same way.
const Member* Reflect::findMember(const Object& object, std::string_view name) {
  const ClassInfo* info = classOfTarget(object);
  return info ? info->findMember(name) : nullptr;
}

Dynamic Reflect::field(const Dynamic& target, std::string_view name) { return read(target, name, Access::Field); }

Dynamic Reflect::getProperty(const Dynamic& target, std::string_view name) {
  return read(target, name, Access::Property);
}

void Reflect::setField(const Dynamic& target, std::string_view name, const Dynamic& value) {
  write(target, name, value, Access::Field);
}

void Reflect::setProperty(const Dynamic& target, std::string_view name, const Dynamic& value) {
  write(target, name, value, Access::Property);
}

// Tests for presence only: methods count as well, and a member whose value is null still gives
// true.
bool Reflect::hasField(const Dynamic& target, std::string_view name) {
  switch (target.kind()) {
    case Dynamic::Kind::Instance: return findMember(*target.asInstance(), name) != nullptr;
    case Dynamic::Kind::Object: return target.asObject()->has(name);
    case Dynamic::Kind::Class: return target.asClass()->findStatic(name) != nullptr;
    default: return false;
  }
}

Dynamic Reflect::callMethod(const Dynamic& target, std::string_view name, Args args) {
  if (target.isInstance()) {
    Object& object = *target.asInstance();
    const Member* member = findMember(object, name);
    // A real method is invoked directly, without first building a bound function value as a read
    // would.
    if (member && member->kind == Member::Kind::Method) return invokeMember(object, *member, args);
  }
  // Everything else is read as a field and must hold a function: a callback in an instance field,
  // a field of an anonymous object or a static function. A missing name reads as null and so ends
  // in the error below.
  Dynamic function = field(target, name);
  if (!function.isFunction()) throw Error(std::string(name) + " is not a function of " + target.toString());
  return function.asFunction()->call(args);
}

std::vector<std::string> Reflect::fields(const Dynamic& target) {
  std::vector<std::string> names;
  if (target.isObject()) {
    for (const auto& [name, value] : target.asObject()->fields()) names.push_back(name);
  } else if (target.isInstance()) {
    // A subclass that registers a member again (an override) lists it once.
    for (const ClassInfo* c = classOfTarget(*target.asInstance()); c; c = c->base()) {
      for (const Member& m : c->members()) {
        if (m.isInstanceMember() && std::find(names.begin(), names.end(), m.name) == names.end()) {
          names.push_back(m.name);
        }
      }
    }
  } else if (target.isClass()) {
    // Statics come from this class's own list, with no walk up the bases as for instances. Targets
    // of other kinds yield an empty list.
    for (const Member& m : target.asClass()->members()) {
      if (!m.isInstanceMember()) names.push_back(m.name);
    }
  }
  return names;
}

}  // namespace rt
