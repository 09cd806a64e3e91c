#pragma once
// Conversions between Dynamic and the C++ types of registered fields, accessor
// and method parameters. Used by ClassBuilder; usable directly:
//   float a = rt::Convert<float>::from(value);   rt::Dynamic d = rt::Convert<int>::to(3);
//
// Reading a missing argument or a null converts to the type's empty value:
// false, 0, "", nullptr (so a missing number never poisons a float with NaN).
// A value of the wrong kind throws rt::ConversionError rather than converting
// loosely: a text is not a number, a number is not a Bool, a number that is not
// one of an enumeration's values is not that enumeration, and an object of the
// wrong class is not cast blindly. The conversions a typed language makes
// stay: an Int into a Float, a Float into an Int (truncated, as Std.int does,
// since script numbers are all Floats), anything into a String (its text).
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "runtime/ConversionError.h"
#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Std.h"

namespace rt {

template <class T, class = void>
struct Convert;

template <>
struct Convert<Dynamic> {
  static const Dynamic& from(const Dynamic& d) { return d; }
  static Dynamic to(Dynamic d) { return d; }
};

template <>
struct Convert<bool> {
  static bool from(const Dynamic& d) {
    if (d.isBool()) return d.asBool();
    if (d.isNull()) return false;
    throw ConversionError(d, "Bool");
  }
  static Dynamic to(bool b) { return Dynamic(b); }
};

// The number a numeric field or parameter takes, or a ConversionError.
double numberOf(const Dynamic& d, std::string_view expected);

template <class T>
struct Convert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static T from(const Dynamic& d) {
    if (d.isInt()) return static_cast<T>(d.asInt());
    if (d.isNull()) return T(0);
    numberOf(d, "Int");
    return static_cast<T>(d.toInt());
  }
  static Dynamic to(T v) { return Dynamic(static_cast<int32_t>(v)); }
};

// Whether `value` is one of the values of the enumeration registered for this
// C++ enum type (true when none is registered for it); `name` is set to the
// enumeration's name.
bool isEnumValue(std::type_index type, int32_t value, std::string& name);

template <class T>
struct Convert<T, std::enable_if_t<std::is_enum_v<T>>> {
  static T from(const Dynamic& d) {
    if (d.isNull()) return static_cast<T>(0);
    const double number = numberOf(d, "an enum value");
    const bool whole = std::trunc(number) == number && std::abs(number) <= INT32_MAX;
    std::string name;
    const bool member = isEnumValue(typeid(T), whole ? static_cast<int32_t>(number) : 0, name);
    if (!whole || !member) throw ConversionError(d, name.empty() ? std::string("an enum value") : "a value of " + name);
    return static_cast<T>(static_cast<int32_t>(number));
  }
  static Dynamic to(T v) { return Dynamic(static_cast<int32_t>(v)); }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static T from(const Dynamic& d) { return d.isNull() ? T(0) : static_cast<T>(numberOf(d, "Float")); }
  static Dynamic to(T v) { return Dynamic(static_cast<double>(v)); }
};

template <>
struct Convert<std::string> {
  static std::string from(const Dynamic& d) {
    if (d.isString()) return d.asString();
    return d.isNull() ? std::string() : d.toString();
  }
  static Dynamic to(std::string s) { return Dynamic(std::move(s)); }
};

// Object references: the Dynamic kinds that are objects convert to their own
// Ref types; anything else must be an instance of T.
template <class T>
struct Convert<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static Ref<T> from(const Dynamic& d) {
    if (d.isNull()) return nullptr;
    Ref<Object> object = asObjectRef(d);
    Ref<T> typed = dynamicCast<T>(object);
    if (!typed) throw ConversionError(d, "the expected class");
    return typed;
  }
  static Dynamic to(const Ref<T>& r) { return Dynamic(r); }

 private:
  static Ref<Object> asObjectRef(const Dynamic& d) {
    switch (d.kind()) {
      case Dynamic::Kind::Array: return d.asArray();
      case Dynamic::Kind::Object: return d.asObject();
      case Dynamic::Kind::Map: return d.asMap();
      case Dynamic::Kind::Function: return d.asFunction();
      case Dynamic::Kind::Instance: return d.asInstance();
      default: throw ConversionError(d, "an object");
    }
  }
};

// Back-pointers registered as raw pointers read as references and write
// without owning.
template <class T>
struct Convert<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static T* from(const Dynamic& d) { return Convert<Ref<T>>::from(d).get(); }
  static Dynamic to(T* p) { return Dynamic(Ref<T>(p)); }
};

// Vectors convert by copy to and from a new Array.
template <class T>
struct Convert<std::vector<T>> {
  static std::vector<T> from(const Dynamic& d) {
    std::vector<T> result;
    if (d.isNull()) return result;
    if (!d.isArray()) throw ConversionError(d, "Array");
    for (const Dynamic& item : d.asArray()->items) result.push_back(Convert<T>::from(item));
    return result;
  }
  static Dynamic to(const std::vector<T>& items) {
    auto array = make<DynamicArray>();
    array->items.reserve(items.size());
    for (const T& item : items) array->items.push_back(Convert<T>::to(item));
    return Dynamic(array);
  }
};

template <class T>
using Bare = std::remove_cvref_t<T>;

// Callbacks held as std::function: a function value is wrapped (its identity
// stays with the Dynamic, not the std::function); null is an empty callback.
template <class R, class... A>
struct Convert<std::function<R(A...)>> {
  static std::function<R(A...)> from(const Dynamic& d) {
    if (d.isNull()) return nullptr;
    if (!d.isFunction()) throw ConversionError(d, "a function");
    Ref<Function> f = d.asFunction();
    return [f](A... args) -> R {
      Dynamic result = f->call({Convert<Bare<A>>::to(args)...});
      if constexpr (!std::is_void_v<R>) return Convert<Bare<R>>::from(result);
    };
  }
  static Dynamic to(const std::function<R(A...)>& callback) {
    if (!callback) return Dynamic();
    return Dynamic(Function::closure([callback](Args args) -> Dynamic {
      return call(callback, args, std::index_sequence_for<A...>());
    }));
  }

 private:
  template <size_t... I>
  static Dynamic call(const std::function<R(A...)>& callback, Args args, std::index_sequence<I...>) {
    static const Dynamic null;
    if constexpr (std::is_void_v<R>) {
      callback(Convert<Bare<A>>::from(I < args.size() ? args[I] : null)...);
      return Dynamic();
    } else {
      return Convert<Bare<R>>::to(callback(Convert<Bare<A>>::from(I < args.size() ? args[I] : null)...));
    }
  }
};

template <class T>
Dynamic toDynamic(T&& value) {
  return Convert<Bare<T>>::to(std::forward<T>(value));
}

template <class T>
Bare<T> fromDynamic(const Dynamic& value) {
  return Convert<Bare<T>>::from(value);
}

}  // namespace rt
