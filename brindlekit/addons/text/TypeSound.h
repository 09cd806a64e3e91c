#pragma once
// The typewriter's built-in typing sound: a short click (mono, 44,100 Hz,
// 2,251 samples, about 0.05 s), stored in the executable as Ogg Vorbis.
#include <cstdint>
#include <vector>

#include "display/media/Sound.h"

namespace brindlekit {

class TypeSound {
 public:
  TypeSound() = delete;
  static constexpr int SAMPLE_RATE = 44100;
  // "__ASSET__:sound_brindlekit_addons_text_TypeSound"
  static const char* resourceName();

  // The stored sound; a program without resources (the generator that
  // stores it) gets the click made from `samples()`.
  static rt::Ref<display::Sound> create();
  // The click as 16-bit samples, made in code.
  static std::vector<int16_t> samples();
};

}  // namespace brindlekit
