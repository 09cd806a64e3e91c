#pragma once
// The typewriter's built-in typing sound: a short click (mono, 44,100 Hz,
// 2,251 samples, about 0.05 s) made in code.
#include "display/media/Sound.h"

namespace brindlekit {

class TypeSound {
 public:
  TypeSound() = delete;
  static rt::Ref<display::Sound> create();
};

}  // namespace brindlekit
