#pragma once
// Registering a class for access by name (the scripting bridge, the UI XML,
// tweens and saved data address objects this way). Call from an explicit
// registration function, bases before subclasses:
//
//   void BkObject::registerClass() {
//     rt::ClassBuilder<BkObject, BkBasic>("brindlekit.BkObject")
//         .constructor<float, float, float, float>()          // creation by name
//         .field<&BkObject::moves>("moves")                    // plain field: written directly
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
#include <span>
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
    info_.setFactory([](Args args) -> Ref<Object> {
      return construct<A...>(args, std::index_sequence_for<A...>());
    });
    return *this;
  }
  ClassBuilder& factory(ClassInfo::Factory make) {
    info_.setFactory(std::move(make));
    return *this;
  }

  // A plain field: read and written directly, by either kind of access.
  template <auto F>
  ClassBuilder& field(std::string name) {
    using Thunks = reflection_detail::FieldThunks<F>;
    Member m = named(std::move(name), Member::Kind::Field);
    m.readStorage = &Thunks::read;
    m.writeStorage = &Thunks::write;
    if constexpr (reflection_detail::isNumber<typename Thunks::T>) {
      m.getFloat = &Thunks::readFloat;
      m.setFloat = &Thunks::writeFloat;
    }
    info_.addMember(std::move(m));
    return *this;
  }

  // A stored field with a setter (and optionally a getter): a property write
  // runs the setter, a field write stores directly.
  template <auto Storage, auto Setter, auto Getter = nullptr>
  ClassBuilder& property(std::string name) {
    using Field = reflection_detail::FieldThunks<Storage>;
    Member m = named(std::move(name), Member::Kind::Property);
    m.readStorage = &Field::read;
    m.writeStorage = &Field::write;
    if constexpr (reflection_detail::isNumber<typename Field::T>) {
      m.getFloat = &Field::readFloat;
      m.setFloat = &Field::writeFloat;
    }
    addAccessors<Getter, Setter>(m);
    info_.addMember(std::move(m));
    return *this;
  }

  // A computed property: get_<name> and, unless read-only, set_<name>.
  template <auto Getter, auto Setter = nullptr>
  ClassBuilder& accessor(std::string name) {
    Member m = named(std::move(name), Member::Kind::Property);
    addAccessors<Getter, Setter>(m);
    info_.addMember(std::move(m));
    return *this;
  }

  // A computed property whose value converts by hand (lists, optional
  // values): the functions receive the object as an rt::Object of this class.
  ClassBuilder& accessor(std::string name, Dynamic (*get)(Object&), void (*set)(Object&, const Dynamic&) = nullptr) {
    Member m = named(std::move(name), Member::Kind::Property);
    m.getter = get;
    m.setter = set;
    info_.addMember(std::move(m));
    return *this;
  }

  template <auto M>
  ClassBuilder& method(std::string name) {
    Member m = named(std::move(name), Member::Kind::Method);
    m.invoke = &reflection_detail::MethodThunk<M>::invoke;
    info_.addMember(std::move(m));
    return *this;
  }
  ClassBuilder& method(std::string name, std::function<Dynamic(C&, Args)> body) {
    Member m = named(std::move(name), Member::Kind::Method);
    m.invoke = [body = std::move(body)](Object& o, Args args) { return body(static_cast<C&>(o), args); };
    info_.addMember(std::move(m));
    return *this;
  }

  // A static variable: .staticField<&BkG::elapsed>("elapsed").
  template <auto P>
  ClassBuilder& staticField(std::string name) {
    Member m = named(std::move(name), Member::Kind::StaticField);
    m.readStatic = &reflection_detail::StaticFieldThunks<P>::read;
    m.writeStatic = &reflection_detail::StaticFieldThunks<P>::write;
    info_.addMember(std::move(m));
    return *this;
  }
  template <auto Getter, auto Setter = nullptr>
  ClassBuilder& staticAccessor(std::string name) {
    Member m = named(std::move(name), Member::Kind::StaticField);
    m.readStatic = &reflection_detail::StaticGetterThunk<Getter>::read;
    if constexpr (!reflection_detail::isNull<Setter>) {
      m.writeStatic = &reflection_detail::StaticSetterThunk<Setter>::write;
    }
    info_.addMember(std::move(m));
    return *this;
  }
  template <auto F>
  ClassBuilder& staticMethod(std::string name) {
    return staticMethod(std::move(name), &reflection_detail::callStatic<F>);
  }
  ClassBuilder& staticMethod(std::string name, Function::Body body) {
    Member m = named(std::move(name), Member::Kind::StaticMethod);
    m.staticFunction = Function::closure(std::move(body));
    info_.addMember(std::move(m));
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

  template <class... A, size_t... I>
  static Ref<Object> construct([[maybe_unused]] Args args, std::index_sequence<I...>) {
    return make<C>(fromDynamic<A>(reflection_detail::argAt(args, I))...);
  }

  static Member named(std::string name, Member::Kind kind) {
    Member m;
    m.name = std::move(name);
    m.kind = kind;
    return m;
  }

  template <auto Getter, auto Setter>
  static void addAccessors(Member& m) {
    // The numeric fast path must go through the accessors too, or it would
    // skip a setter; a non-numeric accessor leaves no fast path at all.
    if constexpr (!reflection_detail::isNull<Getter>) {
      using G = reflection_detail::GetterThunks<Getter>;
      m.getter = &G::read;
      if constexpr (reflection_detail::isNumber<typename G::T>) {
        m.getFloat = &G::readFloat;
      } else {
        m.getFloat = nullptr;
      }
    }
    if constexpr (!reflection_detail::isNull<Setter>) {
      using S = reflection_detail::SetterThunks<Setter>;
      m.setter = &S::write;
      if constexpr (reflection_detail::isNumber<typename S::T>) {
        m.setFloat = &S::writeFloat;
      } else {
        m.setFloat = nullptr;
      }
    }
  }

  ClassInfo& info_;
};

// Registering an enumeration for creation by name:
//   rt::ClassRegistry::instance().addEnum("brindlekit.BkCameraFollowStyle")
//       .value("LOCKON", rt::Dynamic(0)).value("PLATFORMER", rt::Dynamic(1));
// See EnumInfo.h for constructors with arguments.

}  // namespace rt
