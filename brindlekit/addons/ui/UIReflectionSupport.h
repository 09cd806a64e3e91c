#pragma once
// Readers shared by the toolkit's by-name registrations: call arguments
// that may be missing or null, nullable texts, and the check that keeps a
// registration from running twice.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "brindlekit/addons/ui/UXmlArgument.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Convert.h"
#include "runtime/Dynamic.h"
#include "runtime/Function.h"

namespace brindlekit::ui_reflection {

// The text form of a value of an enumeration the toolkit registers by name:
// the enumeration's own name, a point and the value's name, as
// "Rounding.Floor". Values are held as their index; one past the names has
// no name and shows as that index.
inline std::string enumText(std::string_view enumName, int32_t index) {
  const rt::EnumInfo* info = rt::ClassRegistry::instance().findEnum(enumName);
  const size_t dot = enumName.rfind('.');
  const std::string shortName(dot == std::string_view::npos ? enumName : enumName.substr(dot + 1));
  if (!info) return shortName + "." + std::to_string(index);
  const std::vector<std::string> names = info->constructorNames();
  if (index < 0 || static_cast<size_t>(index) >= names.size()) return shortName + "." + std::to_string(index);
  return shortName + "." + names[static_cast<size_t>(index)];
}

// A call may pass fewer arguments than the function takes: the rest read as null.
inline rt::Dynamic arg(rt::Args a, size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); }

template <class T>
T argOr(rt::Args a, size_t i, T fallback) {
  const rt::Dynamic value = arg(a, i);
  return value.isNull() ? fallback : rt::fromDynamic<T>(value);
}

// A text argument (any value as its text), the fallback when missing or null.
inline std::string textArg(rt::Args a, size_t i, const std::string& fallback = "") {
  const rt::Dynamic value = arg(a, i);
  return value.isNull() ? fallback : value.toString();
}

// A text argument that may be absent: null stays null.
inline std::optional<std::string> optionalTextArg(rt::Args a, size_t i) {
  const rt::Dynamic value = arg(a, i);
  return value.isNull() ? std::nullopt : std::optional<std::string>(value.toString());
}

inline double numberArg(rt::Args a, size_t i, double fallback = 0) {
  const rt::Dynamic value = arg(a, i);
  return value.isNull() ? fallback : value.toFloat();
}

// An object argument of a given type, or null.
template <class T>
T* instanceArg(rt::Args a, size_t i) {
  const rt::Dynamic value = arg(a, i);
  return value.isInstance() ? dynamic_cast<T*>(value.asInstance().get()) : nullptr;
}

inline rt::Dynamic optionalText(const std::optional<std::string>& text) {
  return text ? rt::Dynamic(*text) : rt::Dynamic();
}

template <class C>
bool registered() {
  return rt::ClassRegistry::instance().classOf<C>() != nullptr;
}

// Constants read by name (statics that are not assignable).
template <auto P>
auto constant() {
  return *P;
}

// Nullable fields (std::optional) read as null when empty.
template <auto M>
rt::Dynamic readOptional(rt::Object& o) {
  using Traits = rt::reflection_detail::MemberTraits<decltype(M)>;
  const auto& value = static_cast<typename Traits::Class&>(o).*M;
  return value ? rt::toDynamic(*value) : rt::Dynamic();
}
template <auto M>
void writeOptional(rt::Object& o, const rt::Dynamic& d) {
  using Traits = rt::reflection_detail::MemberTraits<decltype(M)>;
  auto& field = static_cast<typename Traits::Class&>(o).*M;
  if (d.isNull()) {
    field.reset();
  } else {
    field = rt::fromDynamic<typename Traits::Type::value_type>(d);
  }
}

// A method by name that reads its first argument as an XML element and
// hands it to the member `Load`, giving back what it gives (nothing for void).
template <class C, auto Load>
constexpr auto xmlElementMethod() {
  return [](C& self, rt::Args a) {
    UXmlArgument data(arg(a, 0));
    if constexpr (std::is_void_v<decltype((self.*Load)(data.node()))>) {
      (self.*Load)(data.node());
      return rt::Dynamic();
    } else {
      return rt::Dynamic((self.*Load)(data.node()));
    }
  };
}

// The same for a load that also takes the sprite given second (none given: nothing is loaded).
template <class C, class Sprite, void (C::*Load)(pugi::xml_node, Sprite&)>
constexpr auto xmlElementIntoMethod() {
  return [](C& self, rt::Args a) {
    UXmlArgument data(arg(a, 0));
    if (Sprite* thing = instanceArg<Sprite>(a, 1)) (self.*Load)(data.node(), *thing);
    return rt::Dynamic();
  };
}

}  // namespace brindlekit::ui_reflection
