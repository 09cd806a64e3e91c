#pragma once
// Optional values by name: null is "unset", anything else converts as the
// value type does (so a text written into an optional number is refused,
// not read as unset).
//   std::optional<double> end = rt::fromDynamic<std::optional<double>>(value);
#include <optional>

#include "runtime/Convert.h"

namespace rt {

template <class T>
struct Convert<std::optional<T>> {
  static std::optional<T> from(const Dynamic& d) {
    if (d.isNull()) return std::nullopt;
    return Convert<T>::from(d);
  }
  static Dynamic to(const std::optional<T>& value) { return value ? Convert<T>::to(*value) : Dynamic(); }
};

}  // namespace rt
