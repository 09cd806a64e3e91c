/*
 * Builds a Member from a name, a kind and the callables passed in, then moves it into the
 * ClassInfo, which files it by name. Instance methods carry their body in invoke, static ones in a
 * Function.
 */
#include "runtime/ClassBuilder.h"

namespace rt::reflection_detail {

namespace {

Member named(std::string_view name, Member::Kind kind) {
  Member member;
  member.name = std::string(name);
  member.kind = kind;
  return member;
}

}  // namespace

void addMember(ClassInfo& info, std::string_view name, Member::Kind kind, const MemberThunks& thunks) {
  Member member = named(name, kind);
  // Null entries are copied too and carry meaning: a read-only field arrives with writeStorage and
  // setFloat null.
  member.readStorage = thunks.readStorage;
  member.writeStorage = thunks.writeStorage;
  member.getter = thunks.getter;
  member.setter = thunks.setter;
  member.getFloat = thunks.getFloat;
  member.setFloat = thunks.setFloat;
  // Field and accessor tables have no invoke, and their Member then keeps its default one.
  if (thunks.invoke) member.invoke = thunks.invoke;
  member.readStatic = thunks.readStatic;
  member.writeStatic = thunks.writeStatic;
  info.addMember(std::move(member));
}

void addMethod(ClassInfo& info, std::string_view name, std::function<Dynamic(Object&, Args)> body) {
  Member member = named(name, Member::Kind::Method);
  member.invoke = std::move(body);
  info.addMember(std::move(member));
}

void addStaticMethod(ClassInfo& info, std::string_view name, Function::Body body) {
  Member member = named(name, Member::Kind::StaticMethod);
  // The Function is made here, once per registration.
  member.staticFunction = Function::closure(std::move(body));
  info.addMember(std::move(member));
}

void addStaticFunction(ClassInfo& info, std::string_view name, Dynamic (*body)(Args)) {
  addStaticMethod(info, name, Function::Body(body));
}

void setFactory(ClassInfo& info, Ref<Object> (*make)(Args)) { info.setFactory(ClassInfo::Factory(make)); }

}  // namespace rt::reflection_detail
