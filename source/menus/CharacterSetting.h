#pragma once
// How one story-menu character is drawn: draw offset, width factor and the
// facing its art has.
#include <cstdint>

namespace beatwick {

struct CharacterSetting {
  int32_t x = 0;
  int32_t y = 0;
  double scale = 1.0;
  bool flipped = false;

  CharacterSetting(int32_t x = 0, int32_t y = 0, double scale = 1.0, bool flipped = false)
      : x(x), y(y), scale(scale), flipped(flipped) {}
};

}  // namespace beatwick
