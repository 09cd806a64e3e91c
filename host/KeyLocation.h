#pragma once
// Where on the keyboard a key sits; the values match the display layer's
// KeyLocation constants so they can be passed through unchanged.
#include <cstdint>

namespace host {

enum class KeyLocation : int32_t {
  STANDARD = 0,
  LEFT = 1,
  RIGHT = 2,
  NUM_PAD = 3,
};

}  // namespace host
