#pragma once
// The random integers animations draw (a random start frame, a random frame of the
// sprite). They come from one replaceable source so that the registry's seeded
// generator can drive them and tests can pin them.
#include <cstdint>
#include <functional>

namespace brindlekit {

class BkAnimationRandom {
 public:
  using Source = std::function<int32_t(int32_t min, int32_t max)>;

  // A uniformly drawn integer from min to max inclusive; min when max is below min
  // (an animation without frames has no range to draw from).
  static int32_t between(int32_t min, int32_t max);

  // Replaces the source; an empty function restores the default, BkG.random.
  static void setSource(Source source);
};

}  // namespace brindlekit
