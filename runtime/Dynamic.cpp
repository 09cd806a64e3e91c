/*
 * Implements the value type on one std::variant whose active index is its Kind, so the enum and
 * the variant's alternatives must stay in the same order. Checked accessors go through expect,
 * which throws on a mismatch before the variant is read, while the loose number conversions return
 * NaN or 0 instead. toString descends into containers by calling itself on their values. Text for
 * instances and classes comes from two function pointers shared by all values, with fixed text
 * used until they are installed.
 */
#include "runtime/Dynamic.h"

#include <charconv>
#include <cmath>

#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Std.h"

namespace rt {

Dynamic::Dynamic(const Dynamic& other) = default;
Dynamic::Dynamic(Dynamic&& other) noexcept = default;
Dynamic& Dynamic::operator=(const Dynamic& other) = default;
Dynamic& Dynamic::operator=(Dynamic&& other) noexcept = default;

// A null reference leaves the value as Null rather than an Array with nothing behind it, which
// toString would dereference. The three constructors below follow the same rule.
Dynamic::Dynamic(Ref<DynamicArray> a) noexcept {
  if (a) value_ = std::move(a);
}
Dynamic::Dynamic(Ref<AnonObject> o) noexcept {
  if (o) value_ = std::move(o);
}
Dynamic::Dynamic(Ref<StringMap> m) noexcept {
  if (m) value_ = std::move(m);
}
Dynamic::Dynamic(Ref<Function> f) noexcept {
  if (f) value_ = std::move(f);
}

namespace {

const char* kindName(Dynamic::Kind kind) {
  // Indexed by the number of the Kind, so a new kind needs its name at the matching position.
  static const char* const names[] = {"null",  "Bool",   "Int", "Float",    "String", "Array",
                                      "Object", "Map", "Function", "Instance", "Class"};
  return names[static_cast<int>(kind)];
}

[[noreturn]] void wrongKind(Dynamic::Kind wanted, Dynamic::Kind got) {
  throw Error(std::string("Expected ") + kindName(wanted) + ", got " + kindName(got));
}

template <class T>
const T& expect(const auto& variant, Dynamic::Kind wanted, Dynamic::Kind got) {
  // Compared first so that a mismatch gives an Error naming both kinds instead of
  // std::bad_variant_access. There is no conversion between numbers here: asInt on a Float 3.0
  // throws "Expected Int, got Float".
  if (wanted != got) wrongKind(wanted, got);
  return std::get<T>(variant);
}

}  // namespace

bool Dynamic::asBool() const { return expect<bool>(value_, Kind::Bool, kind()); }
int32_t Dynamic::asInt() const { return expect<int32_t>(value_, Kind::Int, kind()); }
const std::string& Dynamic::asString() const {
  return expect<std::string>(value_, Kind::String, kind());
}
const Ref<DynamicArray>& Dynamic::asArray() const {
  return expect<Ref<DynamicArray>>(value_, Kind::Array, kind());
}
const Ref<AnonObject>& Dynamic::asObject() const {
  return expect<Ref<AnonObject>>(value_, Kind::Object, kind());
}
const Ref<StringMap>& Dynamic::asMap() const {
  return expect<Ref<StringMap>>(value_, Kind::Map, kind());
}
const Ref<Function>& Dynamic::asFunction() const {
  return expect<Ref<Function>>(value_, Kind::Function, kind());
}
const Ref<Object>& Dynamic::asInstance() const {
  return expect<Ref<Object>>(value_, Kind::Instance, kind());
}
const ClassInfo* Dynamic::asClass() const {
  return expect<const ClassInfo*>(value_, Kind::Class, kind());
}

double Dynamic::toFloat() const noexcept {
  if (isInt()) return std::get<int32_t>(value_);
  if (isFloat()) return std::get<double>(value_);
  return std::nan("");
}

int32_t Dynamic::toInt() const noexcept {
  if (isInt()) return std::get<int32_t>(value_);
  if (isFloat()) return Std::int_(std::get<double>(value_));
  return 0;
}

std::string Dynamic::floatToString(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  // to_chars writes what printf would in the "C" locale ("%.0f", "%.15g"),
  // without printf's locale and format parsing: scores and accuracies are
  // formatted many times a second.
  char buffer[32];
  std::to_chars_result written{};
  // Below 2^53 a whole number has at most 16 digits and prints exactly: 3.0 gives "3". 2^53 itself
  // takes the other branch and gives "9.00719925474099e+15".
  if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) {
    // "-0" would surprise every reader of a score or a position.
    written = std::to_chars(buffer, buffer + sizeof buffer, d == 0 ? 0.0 : d, std::chars_format::fixed, 0);
  } else {
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 prints as "0.3".
    written = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, 15);
  }
  // to_chars writes no terminating zero, so the end of the text comes from written.ptr.
  return std::string(buffer, written.ptr);
}

namespace {

std::string describeArray(const DynamicArray& array) {
  std::string text = "[";
  for (size_t i = 0; i < array.items.size(); ++i) {
    if (i > 0) text += ",";
    // Strings inside a container are not quoted: an array of 1, "a" and null prints as [1,a,null].
    text += array.items[i].toString();
  }
  return text + "]";
}

std::string describeObject(const AnonObject& object) {
  // Handled apart because the general form pads the braces: one field x holding 1 gives "{ x : 1
  // }".
  if (object.size() == 0) return "{}";
  std::string text = "{ ";
  bool first = true;
  for (const auto& [name, value] : object.fields()) {
    if (!first) text += ", ";
    first = false;
    text += name + " : " + value.toString();
  }
  return text + " }";
}

std::string describeMap(const StringMap& map) {
  std::string text = "{";
  bool first = true;
  for (const auto& [key, value] : map.entries) {
    if (!first) text += ", ";
    first = false;
    text += key + " => " + value.toString();
  }
  return text + "}";
}

}  // namespace

Dynamic::InstanceDescriber Dynamic::instanceDescriber_ = nullptr;
Dynamic::ClassDescriber Dynamic::classDescriber_ = nullptr;

// Passing null for either one brings back its fixed text in toString.
void Dynamic::setDescribers(InstanceDescriber instance, ClassDescriber cls) noexcept {
  instanceDescriber_ = instance;
  classDescriber_ = cls;
}

std::string Dynamic::toString() const {
  switch (kind()) {
    case Kind::Null: return "null";
    case Kind::Bool: return std::get<bool>(value_) ? "true" : "false";
    case Kind::Int: return std::to_string(std::get<int32_t>(value_));
    case Kind::Float: return floatToString(std::get<double>(value_));
    case Kind::String: return std::get<std::string>(value_);
    case Kind::Array: return describeArray(*std::get<Ref<DynamicArray>>(value_));
    case Kind::Object: return describeObject(*std::get<Ref<AnonObject>>(value_));
    case Kind::Map: return describeMap(*std::get<Ref<StringMap>>(value_));
    case Kind::Function: return "<function>";
    case Kind::Instance:
      return instanceDescriber_ ? instanceDescriber_(*std::get<Ref<Object>>(value_)) : "<object>";
    case Kind::Class:
      return classDescriber_ ? classDescriber_(std::get<const ClassInfo*>(value_)) : "<class>";
  }
  return "null";
}

bool Dynamic::operator==(const Dynamic& other) const noexcept {
  // Must come before the kind check, which would make Int 1 and Float 1.0 differ. NaN is unequal
  // to everything here, itself included.
  if (isNumber() && other.isNumber()) return toFloat() == other.toFloat();
  if (kind() != other.kind()) return false;
  switch (kind()) {
    case Kind::Null: return true;
    case Kind::Bool: return std::get<bool>(value_) == std::get<bool>(other.value_);
    case Kind::String: return std::get<std::string>(value_) == std::get<std::string>(other.value_);
    case Kind::Function:
      return Function::equals(std::get<Ref<Function>>(value_).get(),
                              std::get<Ref<Function>>(other.value_).get());
    // Numbers were settled above, so arrays, objects, maps, instances and classes arrive here. The
    // variant compares the references themselves and does not walk the contents.
    default: return value_ == other.value_;
  }
}

}  // namespace rt
