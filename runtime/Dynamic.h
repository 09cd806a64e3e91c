#pragma once
// A dynamically typed value: what fields read by name, JSON, scripts and thrown
// errors carry.
//
// Kinds: null, Bool, Int (32-bit, arithmetic wraps), Float (double), String
// (UTF-8 bytes), Array, anonymous object (fields in insertion order), string
// map, function value, object reference and class reference. Arrays, anonymous
// objects, maps, functions and objects are reference types: copying a Dynamic
// shares them, and == compares them by identity (functions by their own rule,
// see Function.h). Numbers compare by value across Int and Float.
//
// Text form (toString): null -> "null", true/false, Int in decimal, Float
// without a fraction when integral (below 2^53 in magnitude), otherwise with up to
// 15 significant digits; NaN -> "NaN", infinities -> "Infinity" / "-Infinity".
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "runtime/Object.h"

namespace rt {

class DynamicArray;
class AnonObject;
class StringMap;
class Function;
class ClassInfo;

class Dynamic {
 public:
  enum class Kind { Null, Bool, Int, Float, String, Array, Object, Map, Function, Instance, Class };

  Dynamic() noexcept = default;
  Dynamic(std::nullptr_t) noexcept {}
  // Out of line: inlined at every call site, GCC's optimiser follows the
  // variant's copy into alternatives the value does not hold and warns about
  // reading them uninitialised.
  Dynamic(const Dynamic& other);
  Dynamic(Dynamic&& other) noexcept;
  Dynamic& operator=(const Dynamic& other);
  Dynamic& operator=(Dynamic&& other) noexcept;
  ~Dynamic() = default;
  Dynamic(bool b) noexcept : value_(b) {}
  Dynamic(int32_t i) noexcept : value_(i) {}
  // Other integer types (sizes, unsigned colours) become Int, keeping the low
  // 32 bits as Int arithmetic does.
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> &&
                                          !std::is_same_v<I, int32_t> && !std::is_same_v<I, char>,
                                      int> = 0>
  Dynamic(I i) noexcept : value_(static_cast<int32_t>(static_cast<uint32_t>(i))) {}
  Dynamic(double d) noexcept : value_(d) {}
  Dynamic(float f) noexcept : value_(static_cast<double>(f)) {}
  Dynamic(std::string s) : value_(std::move(s)) {}
  Dynamic(std::string_view s) : value_(std::string(s)) {}
  // A null C string is the null value, never a crash.
  Dynamic(const char* s) {
    if (s) value_ = std::string(s);
  }
  Dynamic(Ref<DynamicArray> a) noexcept;
  Dynamic(Ref<AnonObject> o) noexcept;
  Dynamic(Ref<StringMap> m) noexcept;
  Dynamic(Ref<Function> f) noexcept;
  Dynamic(const ClassInfo* c) noexcept : value_(c) {}
  // Any other engine object is held as an object reference.
  template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T> &&
                                              !std::is_base_of_v<DynamicArray, T> &&
                                              !std::is_base_of_v<AnonObject, T> &&
                                              !std::is_base_of_v<StringMap, T> &&
                                              !std::is_base_of_v<Function, T>>>
  // Built in place as null or the reference, never assigned over: GCC's
  // optimiser follows such an assignment into the destructors of the other
  // kinds and warns about them.
  Dynamic(const Ref<T>& o) noexcept : value_(o ? Value(Ref<Object>(o)) : Value()) {}

  Kind kind() const noexcept { return static_cast<Kind>(value_.index()); }
  bool isNull() const noexcept { return kind() == Kind::Null; }
  bool isBool() const noexcept { return kind() == Kind::Bool; }
  bool isInt() const noexcept { return kind() == Kind::Int; }
  bool isFloat() const noexcept { return kind() == Kind::Float; }
  bool isNumber() const noexcept { return isInt() || isFloat(); }
  bool isString() const noexcept { return kind() == Kind::String; }
  bool isArray() const noexcept { return kind() == Kind::Array; }
  bool isObject() const noexcept { return kind() == Kind::Object; }
  bool isMap() const noexcept { return kind() == Kind::Map; }
  bool isFunction() const noexcept { return kind() == Kind::Function; }
  bool isInstance() const noexcept { return kind() == Kind::Instance; }
  bool isClass() const noexcept { return kind() == Kind::Class; }

  // Checked accessors: throw rt::Error when the kind differs.
  bool asBool() const;
  int32_t asInt() const;
  const std::string& asString() const;
  const Ref<DynamicArray>& asArray() const;
  const Ref<AnonObject>& asObject() const;
  const Ref<StringMap>& asMap() const;
  const Ref<Function>& asFunction() const;
  const Ref<Object>& asInstance() const;
  const ClassInfo* asClass() const;

  // Loose conversions used by callers that read numbers from data:
  // toFloat gives NaN for anything that is not a number; toInt converts a
  // Float with Std::int_ and gives 0 for non-numbers.
  double toFloat() const noexcept;
  int32_t toInt() const noexcept;
  std::string toString() const;

  bool operator==(const Dynamic& other) const noexcept;
  bool operator!=(const Dynamic& other) const noexcept { return !(*this == other); }

  // Text of a double in the form described at the top of this file.
  static std::string floatToString(double d);

  // The reflection registry installs these so that objects and classes print
  // their registered names; without them they print "<object>" / "<class>".
  using InstanceDescriber = std::string (*)(const Object&);
  using ClassDescriber = std::string (*)(const ClassInfo*);
  static void setDescribers(InstanceDescriber instance, ClassDescriber cls) noexcept;

 private:
  static InstanceDescriber instanceDescriber_;
  static ClassDescriber classDescriber_;

  using Value = std::variant<std::monostate, bool, int32_t, double, std::string, Ref<DynamicArray>,
                             Ref<AnonObject>, Ref<StringMap>, Ref<Function>, Ref<Object>, const ClassInfo*>;
  Value value_;
};

}  // namespace rt

// The container kinds are complete types wherever Dynamic is used.
#include "runtime/DynamicArray.h"
#include "runtime/AnonObject.h"
#include "runtime/StringMap.h"
#include "runtime/Function.h"
