#pragma once
// What a text sprite draws behind its glyphs.
#include <cstdint>

namespace brindlekit {

enum class BkTextBorderStyle : int32_t {
  NONE = 0,
  SHADOW = 1,        // copies stepping down and right up to the border size
  OUTLINE = 2,       // eight copies around the glyphs per pass
  OUTLINE_FAST = 3,  // four diagonal copies per pass
};

}  // namespace brindlekit
