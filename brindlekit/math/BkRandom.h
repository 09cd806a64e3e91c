#pragma once
// The engine's seeded pseudo-random generator: a Lehmer (Park-Miller)
// multiplicative congruential generator, state <- state * 48271 mod (2^31 - 1),
// with the state held as a whole number in a double. The same seed and the
// same sequence of calls give the same values, so seeded runs replay exactly.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "brindlekit/math/BkMath.h"
#include "brindlekit/util/BkColor.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkRandom : public rt::Object {
 public:
  static constexpr int32_t MULTIPLIER = 48271;
  static constexpr int32_t MODULUS = 2147483647;

  // The weights of the last getObject call (kept to be reused, not reallocated).
  static std::vector<double> _arrayFloatHelper;

  // Clamped into the generator's states, 1 to 2147483646.
  static int32_t rangeBound(int32_t value);

  // Without a seed, one is drawn from the platform's random source.
  BkRandom();
  explicit BkRandom(int32_t seed);

  int32_t get_initialSeed() const { return initialSeed_; }
  // Also restarts the sequence from the new seed.
  int32_t set_initialSeed(int32_t value);
  int32_t get_currentSeed() const { return static_cast<int32_t>(internalSeed); }
  // Resumes the sequence at a state saved from get_currentSeed.
  int32_t set_currentSeed(int32_t value);
  int32_t resetInitialSeed();

  double generate();
  // Both bounds included; the bounds may come in either order. Throws when
  // the excluded values leave nothing to draw.
  int32_t int_(int32_t min = 0, int32_t max = BkMath::MAX_VALUE_INT,
               const std::vector<int32_t>* excludes = nullptr);
  double float_(double min = 0, double max = 1, const std::vector<double>* excludes = nullptr);
  // True with the given chance in percent.
  bool bool_(double chance = 50);
  int32_t sign(double chance = 50);
  double floatNormal(double mean = 0, double stdDev = 1);
  // An index drawn in proportion to the weights.
  int32_t weightedPick(const std::vector<double>& weights);

  // A random element between the two indices (both included, clamped to the
  // array), picked by weight when weights are given; T{} (null) for an empty
  // array. Without an end index the range ends at the last element.
  template <class T>
  T getObject(const std::vector<T>& objects, const std::vector<double>* weights = nullptr,
              int32_t startIndex = 0, std::optional<int32_t> endIndex = std::nullopt);

  BkColor color(const BkColor* min = nullptr, const BkColor* max = nullptr,
                const int32_t* alpha = nullptr, bool greyScale = false);

  // Registers "brindlekit.math.BkRandom" for access by name (the draws as
  // "int", "float" and "bool"); call once at start-up.
  static void registerClass();

  // The generator's state: always a whole number in 1..2147483646.
  double internalSeed = 1;

  // The spare normal draw of the polar method and its parts.
  bool _hasFloatNormalSpare = false;
  double _floatNormalRand1 = 0;
  double _floatNormalRand2 = 0;
  double _twoPI = 3.141592653589793 * 2;
  double _floatNormalRho = 0;

 private:
  double nextUnit() { return generate() / MODULUS; }
  double drawInRange(double min, double max) { return nextUnit() * (max - min) + min; }
  void fillWeights(const std::vector<double>* weights, size_t objectCount, int32_t start,
                   int32_t end);

  int32_t initialSeed_ = 1;
};

template <class T>
T BkRandom::getObject(const std::vector<T>& objects, const std::vector<double>* weights,
                      int32_t startIndex, std::optional<int32_t> endIndex) {
  if (objects.empty()) return T{};
  int32_t last = static_cast<int32_t>(objects.size()) - 1;
  int32_t start = static_cast<int32_t>(BkMath::bound(startIndex, 0, last));
  int32_t end = static_cast<int32_t>(BkMath::bound(endIndex.value_or(last), 0, last));
  if (end < start) std::swap(start, end);
  fillWeights(weights, objects.size(), start, end);
  int32_t pick = weightedPick(_arrayFloatHelper);
  return objects[static_cast<size_t>(start + pick)];
}

}  // namespace brindlekit
