#pragma once
// Members of the display layer's plain geometry types (point, rectangle,
// matrix, colour transform) reached by name: a read hands out a new object
// holding a copy (a BkPoint, a BkRect, a BkMatrix, a record with the eight
// numbers), so changing it does not reach the member; a write copies the
// numbers of any object of that form in, as DisplayValueArgs reads them.
//
//   builder.accessor("_flashRect", &readDisplayValue<&BkSprite::_flashRect>,
//                    &writeDisplayValue<&BkSprite::_flashRect>);
#include <type_traits>

#include "brindlekit/math/BkMatrix.h"
#include "brindlekit/math/DisplayValueArgs.h"
#include "runtime/AnonObject.h"
#include "runtime/Object.h"

namespace brindlekit::reflection_args {

namespace display_member_detail {
template <class M>
struct Traits;
template <class T, class K>
struct Traits<T K::*> {
  using Class = K;
  using Type = T;
};
}  // namespace display_member_detail

template <class T>
rt::Dynamic displayValueObject(const T& value) {
  if constexpr (std::is_same_v<T, display::Point>) {
    return pointObject(value);
  } else if constexpr (std::is_same_v<T, display::Rectangle>) {
    return rectangleObject(value);
  } else if constexpr (std::is_same_v<T, display::Matrix>) {
    return rt::Dynamic(rt::make<BkMatrix>(value.a, value.b, value.c, value.d, value.tx, value.ty));
  } else {
    static_assert(std::is_same_v<T, display::ColorTransform>, "a display geometry value");
    auto record = rt::make<rt::AnonObject>();
    const rt::Dynamic target(record);
    writeColorTransform(target, value);
    return target;
  }
}

template <class T>
T displayValueFrom(const rt::Dynamic& value) {
  if constexpr (std::is_same_v<T, display::Point>) {
    return pointValue(value);
  } else if constexpr (std::is_same_v<T, display::Rectangle>) {
    return rectangleValue(value);
  } else if constexpr (std::is_same_v<T, display::Matrix>) {
    return matrixValue(value);
  } else {
    return colorTransformValue(value);
  }
}

template <auto F>
rt::Dynamic readDisplayValue(rt::Object& o) {
  using K = typename display_member_detail::Traits<decltype(F)>::Class;
  return displayValueObject(static_cast<K&>(o).*F);
}

template <auto F>
void writeDisplayValue(rt::Object& o, const rt::Dynamic& v) {
  using Traits = display_member_detail::Traits<decltype(F)>;
  using K = typename Traits::Class;
  static_cast<K&>(o).*F = displayValueFrom<typename Traits::Type>(v);
}

}  // namespace brindlekit::reflection_args
