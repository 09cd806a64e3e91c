#pragma once
// Volume (0..1) and pan (-1 left .. 1 right) of a playing sound. Channels copy
// the values when a transform is assigned, so one transform object can be
// reused and changed without affecting a channel until it is assigned again.
#include "runtime/Object.h"

namespace display {

class SoundTransform : public rt::Object {
 public:
  explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}

  double volume;
  double pan;
};

}  // namespace display
