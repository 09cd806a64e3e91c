/*
 * Converts wave shapes to names and names to positions, and publishes the pairs to the runtime's
 * registry, all from the one names array. That array must keep the order of the enum, since
 * nameOf() uses the enum's number as an index and registerEnum() publishes the array position as
 * the value.
 */
#include "source/stage/WiggleEffectType.h"

#include "runtime/ClassRegistry.h"
#include "runtime/EnumInfo.h"

namespace beatwick {

std::string_view WiggleEffectTypes::nameOf(WiggleEffectType type) {
  const auto index = static_cast<int32_t>(type);
  return index >= 0 && index < static_cast<int32_t>(names.size()) ? names[index] : std::string_view();
}

std::string WiggleEffectTypes::toString(WiggleEffectType type) {
  return "WiggleEffectType." + std::string(nameOf(type));
}

int32_t WiggleEffectTypes::indexOf(std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int32_t>(i);
  }
  return -1;
}

void WiggleEffectTypes::registerEnum() {
  auto& registry = rt::ClassRegistry::instance();
  if (registry.findEnum("beatwick.WiggleEffectType")) return;
  rt::EnumInfo& info = registry.addEnum<WiggleEffectType>("beatwick.WiggleEffectType");
  for (size_t i = 0; i < names.size(); ++i) info.value(std::string(names[i]), rt::Dynamic(static_cast<int32_t>(i)));
}

}  // namespace beatwick
