#pragma once
// Registering a class for access by name (the scripting bridge, the UI XML,
// tweens and saved data address objects this way). Call from an explicit
// registration function, bases before subclasses:
//
//   void BkObject::registerClass() {
//     rt::ClassBuilder<BkObject, BkBasic>("brindlekit.BkObject")
//         .constructor<float, float, float, float>()          // creation by name
//         .field<&BkObject::moves>("moves")                    // plain field: written directly
//         .readOnlyField<&BkObject::last>("last")              // read by name, never written
//         .property<&BkObject::x, &BkObject::set_x>("x")       // stored field with a setter
//         .accessor<&BkObject::get_width, &BkObject::set_width>("width")  // computed
//         .accessor<&BkObject::get_isFlying>("isFlying")       // read-only
//         .method<&BkObject::reset>("reset")
//         .staticField<&BkObject::SEPARATE_BIAS>("SEPARATE_BIAS")
//         .staticMethod<&BkObject::separate>("separate");
//   }
//
// Names are plain strings, so members whose names are C++ keywords keep them:
// .field<&BkFoo::union_>("union"). Arguments and values convert through
// rt::Convert (Convert.h); a missing argument converts from null. Methods with
// default arguments or overloads register a lambda instead:
//   .method("play", [](BkSprite& s, rt::Args a) { s.play(rt::fromDynamic<std::string>(a[0])); return rt::Dynamic(); })
//
// Reading and writing by name then goes through rt::Reflect (Reflect.h); hot
// paths resolve a member once into an rt::PropertyAccessor.
#include <functional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "runtime/ClassRegistry.h"
#include "runtime/Convert.h"
#include "runtime/Function.h"

namespace rt {

namespace reflection_detail {

template <class M>
struct MemberTraits;
template <class T, class K>
struct MemberTraits<T K::*> {
  using Class = K;
  using Type = T;
};

template <class M>
struct MethodTraits;
template <class R, class K, class... A>
struct MethodTraits<R (K::*)(A...)> {
  using Class = K;
  using Return = R;
  using Params = std::tuple<A...>;
};
template <class R, class K, class... A>
struct MethodTraits<R (K::*)(A...) const> : MethodTraits<R (K::*)(A...)> {};
template <class R, class K, class... A>
struct MethodTraits<R (K::*)(A...) noexcept> : MethodTraits<R (K::*)(A...)> {};
template <class R, class K, class... A>
struct MethodTraits<R (K::*)(A...) const noexcept> : MethodTraits<R (K::*)(A...)> {};

template <class F>
struct FunctionTraits;
template <class R, class... A>
struct FunctionTraits<R (*)(A...)> {
  using Return = R;
  using Params = std::tuple<A...>;
};
template <class R, class... A>
struct FunctionTraits<R (*)(A...) noexcept> : FunctionTraits<R (*)(A...)> {};

inline const Dynamic& argAt(Args args, size_t i) {
  static const Dynamic null;
  return i < args.size() ? args[i] : null;
}

// Calls `f` with the arguments converted to `Params`, and the result to Dynamic.
template <class Params, class F, size_t... I>
Dynamic applyConverted(F&& f, Args args, std::index_sequence<I...>) {
  using R = decltype(f(fromDynamic<std::tuple_element_t<I, Params>>(argAt(args, I))...));
  if constexpr (std::is_void_v<R>) {
    f(fromDynamic<std::tuple_element_t<I, Params>>(argAt(args, I))...);
    return Dynamic();
  } else {
    return toDynamic(f(fromDynamic<std::tuple_element_t<I, Params>>(argAt(args, I))...));
  }
}

template <class Params, class F>
Dynamic callConverted(F&& f, Args args) {
  return applyConverted<Params>(std::forward<F>(f), args,
                                std::make_index_sequence<std::tuple_size_v<Params>>());
}

// Numbers written through the float fast path convert as Int fields do.
template <class T>
T numberFrom(double value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value != 0;
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<T>(Std::int_(value));
  } else {
    return static_cast<T>(value);
  }
}

template <class T>
constexpr bool isNumber = std::is_arithmetic_v<Bare<T>>;

template <auto F>
struct FieldThunks {
  using Traits = MemberTraits<decltype(F)>;
  using K = typename Traits::Class;
  using T = typename Traits::Type;
  static Dynamic read(Object& o) { return toDynamic(static_cast<K&>(o).*F); }
  static void write(Object& o, const Dynamic& v) { static_cast<K&>(o).*F = fromDynamic<T>(v); }
  static double readFloat(Object& o) { return static_cast<double>(static_cast<K&>(o).*F); }
  static void writeFloat(Object& o, double v) { static_cast<K&>(o).*F = numberFrom<T>(v); }
};

template <auto G>
struct GetterThunks {
  using Traits = MethodTraits<decltype(G)>;
  using K = typename Traits::Class;
  using T = Bare<typename Traits::Return>;
  static Dynamic read(Object& o) { return toDynamic((static_cast<K&>(o).*G)()); }
  static double readFloat(Object& o) { return static_cast<double>((static_cast<K&>(o).*G)()); }
};

template <auto S>
struct SetterThunks {
  using Traits = MethodTraits<decltype(S)>;
  using K = typename Traits::Class;
  using T = Bare<std::tuple_element_t<0, typename Traits::Params>>;
  static void write(Object& o, const Dynamic& v) { (static_cast<K&>(o).*S)(fromDynamic<T>(v)); }
  static void writeFloat(Object& o, double v) { (static_cast<K&>(o).*S)(numberFrom<T>(v)); }
};

template <auto M>
struct MethodThunk {
  using Traits = MethodTraits<decltype(M)>;
  using K = typename Traits::Class;
  static Dynamic invoke(Object& o, Args args) {
    K& self = static_cast<K&>(o);
    return callConverted<typename Traits::Params>([&](auto&&... a) { return (self.*M)(a...); }, args);
  }
};

template <auto P>
struct StaticFieldThunks {
  using T = std::remove_pointer_t<decltype(P)>;
  static Dynamic read() { return toDynamic(*P); }
  static void write(const Dynamic& v) { *P = fromDynamic<T>(v); }
};

template <auto G>
struct StaticGetterThunk {
  static Dynamic read() { return toDynamic(G()); }
};

template <auto S>
struct StaticSetterThunk {
  using T = Bare<std::tuple_element_t<0, typename FunctionTraits<decltype(S)>::Params>>;
  static void write(const Dynamic& v) { S(fromDynamic<T>(v)); }
};

template <auto F>
Dynamic callStatic(Args args) {
  return callConverted<typename FunctionTraits<decltype(F)>::Params>(
      [](auto&&... a) { return F(a...); }, args);
}

template <auto X>
constexpr bool isNull = std::is_same_v<decltype(X), std::nullptr_t>;

// The thunks of one member as a constant table. A registration line passes its
// table and its name to one function compiled once (ClassBuilder.cpp), so the
// thousands of lines that register members compile to calls, not to a Member
// built, moved and destroyed in place.
struct MemberThunks {
  Dynamic (*readStorage)(Object&) = nullptr;
  void (*writeStorage)(Object&, const Dynamic&) = nullptr;
  Dynamic (*getter)(Object&) = nullptr;
  void (*setter)(Object&, const Dynamic&) = nullptr;
  double (*getFloat)(Object&) = nullptr;
  void (*setFloat)(Object&, double) = nullptr;
  Dynamic (*invoke)(Object&, Args) = nullptr;
  Dynamic (*readStatic)() = nullptr;
  void (*writeStatic)(const Dynamic&) = nullptr;
};

void addMember(ClassInfo& info, std::string_view name, Member::Kind kind, const MemberThunks& thunks);
void addMethod(ClassInfo& info, std::string_view name, std::function<Dynamic(Object&, Args)> body);
void addStaticMethod(ClassInfo& info, std::string_view name, Function::Body body);
void addStaticFunction(ClassInfo& info, std::string_view name, Dynamic (*body)(Args));
void setFactory(ClassInfo& info, Ref<Object> (*make)(Args));

template <auto F>
constexpr MemberThunks storageThunks() {
  using Field = FieldThunks<F>;
  MemberThunks thunks;
  thunks.readStorage = &Field::read;
  thunks.writeStorage = &Field::write;
  if constexpr (isNumber<typename Field::T>) {
    thunks.getFloat = &Field::readFloat;
    thunks.setFloat = &Field::writeFloat;
  }
  return thunks;
}

// The numeric fast path must go through the accessors too, or it would skip a
// setter; a non-numeric accessor leaves no fast path at all.
template <auto Getter, auto Setter>
constexpr MemberThunks withAccessors(MemberThunks thunks) {
  if constexpr (!isNull<Getter>) {
    using G = GetterThunks<Getter>;
    thunks.getter = &G::read;
    if constexpr (isNumber<typename G::T>) {
      thunks.getFloat = &G::readFloat;
    } else {
      thunks.getFloat = nullptr;
    }
  }
  if constexpr (!isNull<Setter>) {
    using S = SetterThunks<Setter>;
    thunks.setter = &S::write;
    if constexpr (isNumber<typename S::T>) {
      thunks.setFloat = &S::writeFloat;
    } else {
      thunks.setFloat = nullptr;
    }
  }
  return thunks;
}

template <auto F>
inline constexpr MemberThunks fieldTable = storageThunks<F>();

template <auto F>
inline constexpr MemberThunks readOnlyFieldTable = [] {
  MemberThunks thunks = storageThunks<F>();
  thunks.writeStorage = nullptr;
  thunks.setFloat = nullptr;
  return thunks;
}();

template <auto Storage, auto Setter, auto Getter>
inline constexpr MemberThunks propertyTable = withAccessors<Getter, Setter>(storageThunks<Storage>());

template <auto Getter, auto Setter>
inline constexpr MemberThunks accessorTable = withAccessors<Getter, Setter>(MemberThunks());

template <auto M>
inline constexpr MemberThunks methodTable = [] {
  MemberThunks thunks;
  thunks.invoke = &MethodThunk<M>::invoke;
  return thunks;
}();

template <auto P>
inline constexpr MemberThunks staticFieldTable = [] {
  MemberThunks thunks;
  thunks.readStatic = &StaticFieldThunks<P>::read;
  thunks.writeStatic = &StaticFieldThunks<P>::write;
  return thunks;
}();

template <auto Getter, auto Setter>
inline constexpr MemberThunks staticAccessorTable = [] {
  MemberThunks thunks;
  thunks.readStatic = &StaticGetterThunk<Getter>::read;
  if constexpr (!isNull<Setter>) thunks.writeStatic = &StaticSetterThunk<Setter>::write;
  return thunks;
}();

// A lambda without captures needs no std::function of its own: it becomes
// one plain function, and every such member shares one kind of std::function.
template <class L>
constexpr bool isPlainLambda = std::is_empty_v<L> && std::is_default_constructible_v<L>;

}  // namespace reflection_detail

template <class C, class Base = void>
class ClassBuilder {
  static_assert(std::is_base_of_v<Object, C>, "registered classes derive from rt::Object");

 public:
  explicit ClassBuilder(std::string name)
      : info_(ClassRegistry::instance().addClass(std::move(name), std::type_index(typeid(C)), baseInfo(),
                                                 [](const Object& o) { return dynamic_cast<const C*>(&o) != nullptr; })) {}

  // Creation by name with the constructor taking these parameter types.
  template <class... A>
  ClassBuilder& constructor() {
    reflection_detail::setFactory(info_, &construct<A...>);
    return *this;
  }
  template <class Make>
  ClassBuilder& factory(Make make) {
    if constexpr (reflection_detail::isPlainLambda<Make>) {
      reflection_detail::setFactory(info_, [](Args args) -> Ref<Object> { return Make()(args); });
    } else {
      info_.setFactory(ClassInfo::Factory(std::move(make)));
    }
    return *this;
  }

  // A plain field: read and written directly, by either kind of access.
  template <auto F>
  ClassBuilder& field(std::string_view name) {
    return add(name, Member::Kind::Field, reflection_detail::fieldTable<F>);
  }

  // A field that is read by name but never written that way (a write is an
  // rt::Error naming it): for members other members must stay in step with.
  template <auto F>
  ClassBuilder& readOnlyField(std::string_view name) {
    return add(name, Member::Kind::Field, reflection_detail::readOnlyFieldTable<F>);
  }

  // A stored field with a setter (and optionally a getter): a property write
  // runs the setter, a field write stores directly.
  template <auto Storage, auto Setter, auto Getter = nullptr>
  ClassBuilder& property(std::string_view name) {
    return add(name, Member::Kind::Property, reflection_detail::propertyTable<Storage, Setter, Getter>);
  }

  // A computed property: get_<name> and, unless read-only, set_<name>.
  template <auto Getter, auto Setter = nullptr>
  ClassBuilder& accessor(std::string_view name) {
    return add(name, Member::Kind::Property, reflection_detail::accessorTable<Getter, Setter>);
  }

  // A computed property whose value converts by hand (lists, optional
  // values): the functions receive the object as an rt::Object of this class.
  ClassBuilder& accessor(std::string_view name, Dynamic (*get)(Object&),
                         void (*set)(Object&, const Dynamic&) = nullptr) {
    reflection_detail::MemberThunks thunks;
    thunks.getter = get;
    thunks.setter = set;
    return add(name, Member::Kind::Property, thunks);
  }

  template <auto M>
  ClassBuilder& method(std::string_view name) {
    return add(name, Member::Kind::Method, reflection_detail::methodTable<M>);
  }
  // A method written as a lambda taking the object (C&) and the arguments.
  template <class Body>
  ClassBuilder& method(std::string_view name, Body body) {
    if constexpr (reflection_detail::isPlainLambda<Body>) {
      reflection_detail::MemberThunks thunks;
      thunks.invoke = [](Object& o, Args args) -> Dynamic { return Body()(static_cast<C&>(o), args); };
      return add(name, Member::Kind::Method, thunks);
    } else {
      std::function<Dynamic(C&, Args)> typed(std::move(body));
      reflection_detail::addMethod(info_, name, [typed = std::move(typed)](Object& o, Args args) {
        return typed(static_cast<C&>(o), args);
      });
      return *this;
    }
  }

  // A static variable: .staticField<&BkG::elapsed>("elapsed").
  template <auto P>
  ClassBuilder& staticField(std::string_view name) {
    return add(name, Member::Kind::StaticField, reflection_detail::staticFieldTable<P>);
  }
  template <auto Getter, auto Setter = nullptr>
  ClassBuilder& staticAccessor(std::string_view name) {
    return add(name, Member::Kind::StaticField, reflection_detail::staticAccessorTable<Getter, Setter>);
  }
  template <auto F>
  ClassBuilder& staticMethod(std::string_view name) {
    reflection_detail::addStaticFunction(info_, name, &reflection_detail::callStatic<F>);
    return *this;
  }
  template <class Body>
  ClassBuilder& staticMethod(std::string_view name, Body body) {
    if constexpr (reflection_detail::isPlainLambda<Body>) {
      reflection_detail::addStaticFunction(info_, name, [](Args args) -> Dynamic { return Body()(args); });
    } else {
      reflection_detail::addStaticMethod(info_, name, Function::Body(std::move(body)));
    }
    return *this;
  }

  ClassInfo& info() noexcept { return info_; }

 private:
  static const ClassInfo* baseInfo() {
    if constexpr (std::is_void_v<Base>) {
      return nullptr;
    } else {
      static_assert(std::is_base_of_v<Base, C>, "the registered base must be a base class");
      const ClassInfo* base = ClassRegistry::instance().classOf<Base>();
      if (!base) throw Error("Register the base class before its subclasses");
      return base;
    }
  }

  template <class... A>
  static Ref<Object> construct(Args args) {
    return constructFrom<A...>(args, std::index_sequence_for<A...>());
  }
  template <class... A, size_t... I>
  static Ref<Object> constructFrom([[maybe_unused]] Args args, std::index_sequence<I...>) {
    return make<C>(fromDynamic<A>(reflection_detail::argAt(args, I))...);
  }

  ClassBuilder& add(std::string_view name, Member::Kind kind, const reflection_detail::MemberThunks& thunks) {
    reflection_detail::addMember(info_, name, kind, thunks);
    return *this;
  }

  ClassInfo& info_;
};

// Registering an enumeration for creation by name:
//   rt::ClassRegistry::instance().addEnum("brindlekit.BkCameraFollowStyle")
//       .value("LOCKON", rt::Dynamic(0)).value("PLATFORMER", rt::Dynamic(1));
// See EnumInfo.h for constructors with arguments.

}  // namespace rt
