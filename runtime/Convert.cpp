/*
 * Turns a Dynamic into a number or throws ConversionError, and checks enum values; a C++ enum with
 * no registered EnumInfo accepts any value.
 */
#include "runtime/Convert.h"

#include "runtime/ClassRegistry.h"

namespace rt {

double numberOf(const Dynamic& d, std::string_view expected) {
  if (!d.isNumber()) throw ConversionError(d, expected);
  return d.toFloat();
}

bool isEnumValue(std::type_index type, int32_t value, std::string& name) {
  const EnumInfo* info = ClassRegistry::instance().findEnum(type);
  if (!info) return true;
  name = info->name();
  return info->hasValue(Dynamic(value));
}

}  // namespace rt
