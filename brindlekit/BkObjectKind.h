#pragma once
// Kind tag held in BkBasic::brindlekitType. The overlap code and the sprite
// group test it instead of asking for the dynamic type, so the values are fixed.
#include <cstdint>

namespace brindlekit {

enum BkObjectKind : int32_t {
  KIND_NONE = 0,
  KIND_OBJECT = 1,
  KIND_GROUP = 2,
  KIND_TILEMAP = 3,
  KIND_SPRITEGROUP = 4,
};

}  // namespace brindlekit
