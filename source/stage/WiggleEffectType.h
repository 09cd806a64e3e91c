#pragma once
// The five wave shapes of the wave effect. A value's position in the list is
// the number the wave shader receives.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace beatwick {

enum class WiggleEffectType : int32_t {
  DREAMY,
  WAVY,
  HEAT_WAVE_HORIZONTAL,
  HEAT_WAVE_VERTICAL,
  FLAG,
};

struct WiggleEffectTypes {
  static constexpr std::array<std::string_view, 5> names = {"DREAMY", "WAVY", "HEAT_WAVE_HORIZONTAL",
                                                            "HEAT_WAVE_VERTICAL", "FLAG"};
  // The value's name, or "" for a number outside the list.
  static std::string_view nameOf(WiggleEffectType type);
  // The text form of a value: "WiggleEffectType." and its name.
  static std::string toString(WiggleEffectType type);
  // The position of a name in the list; -1 for a name that is not in it.
  static int32_t indexOf(std::string_view name);
  // Makes the values reachable by name ("beatwick.WiggleEffectType").
  static void registerEnum();
};

}  // namespace beatwick
