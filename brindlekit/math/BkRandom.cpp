/*
 * Turns a single stream of generator states into whole numbers, fractions, chances, normal values,
 * weighted picks and colours. Each draw steps internalSeed through generate(), most of them by way
 * of nextUnit(), which divides the state by MODULUS and so lies strictly between 0 and 1. Because
 * every step moves the same state, the number and order of steps in a method are part of its
 * behaviour: adding, dropping or reordering one changes all later values of a seeded run.
 * registerClass() exposes the same methods by name and fills in their defaults.
 */
#include "brindlekit/math/BkRandom.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <unordered_set>

#include "brindlekit/math/Int32.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

// Float draws with exclusions cannot know in advance whether anything is left
// to draw (the range is continuous); after this many rejections in a row
// the exclusions are taken to cover every value the range can produce.
constexpr int kMaxFloatRejections = 1000000;

}  // namespace

// Static, so all generators share it: fillWeights() clears and refills it, and getObject() reads
// it straight afterwards through weightedPick().
std::vector<double> BkRandom::_arrayFloatHelper;

// State 0 would multiply to 0 for ever, and MODULUS is congruent to 0, so both ends are kept out.
// Seeds 0 and -5 become 1, and 2147483647 becomes 2147483646.
int32_t BkRandom::rangeBound(int32_t value) {
  if (value < 1) return 1;
  if (value > MODULUS - 1) return MODULUS - 1;
  return value;
}

BkRandom::BkRandom() { resetInitialSeed(); }

BkRandom::BkRandom(int32_t seed) { set_initialSeed(seed); }

// Returns the seed after clamping, which may differ from the value passed in.
int32_t BkRandom::set_initialSeed(int32_t value) {
  initialSeed_ = rangeBound(value);
  internalSeed = initialSeed_;
  return initialSeed_;
}

// Moves only the running state; initialSeed_ keeps the seed the sequence was started from.
int32_t BkRandom::set_currentSeed(int32_t value) {
  internalSeed = rangeBound(value);
  return get_currentSeed();
}

int32_t BkRandom::resetInitialSeed() {
  std::random_device source;
  double unit = std::uniform_real_distribution<double>(0.0, 1.0)(source);
  // A draw that converts to 0 is raised to 1 by the clamp.
  return set_initialSeed(rangeBound(toInt32(unit * BkMath::MAX_VALUE_INT)));
}

// From state 1 the first value is 48271. The next product, 2330089441, exceeds the modulus, so the
// state becomes 182605794.
double BkRandom::generate() {
  // state * 48271 stays below 2^53, so the product and remainder are exact.
  internalSeed = std::fmod(internalSeed * MULTIPLIER, MODULUS);
  return internalSeed;
}

int32_t BkRandom::int_(int32_t min, int32_t max, const std::vector<int32_t>* excludes) {
  bool excluding = excludes && !excludes->empty();
  // The default range hands out the raw state, 1 to 2147483646, without scaling it.
  if (min == 0 && max == BkMath::MAX_VALUE_INT && !excluding) return toInt32(generate());
  // A range of one value returns without stepping the generator, so such a call leaves the
  // sequence where it was.
  if (min == max) {
    if (excluding && std::find(excludes->begin(), excludes->end(), min) != excludes->end()) {
      throw rt::Error("BkRandom.int: the only value " + std::to_string(min) + " is excluded");
    }
    return min;
  }
  int32_t lo = std::min(min, max);
  int32_t hi = std::max(min, max);
  // The span wraps in 32 bits, as the engine's integers do.
  int32_t span = addInt32(subtractInt32(hi, lo), 1);
  // For 1 to 6 the span is 6: a unit of 0.5 gives 0.5 * 6 + 1 = 4. The unit stays below 1, so the
  // sum stays below 7 and the floor never exceeds 6.
  auto draw = [&] { return toInt32(std::floor(nextUnit() * span + lo)); };
  if (!excluding) return draw();

  // Only distinct values inside the range count towards exhausting it. With 1 to 3 and exclusions
  // 1, 1 and 9 the set holds one value, so two are left to draw.
  std::unordered_set<int32_t> excludedInRange;
  for (int32_t value : *excludes) {
    if (value >= lo && value <= hi) excludedInRange.insert(value);
  }
  // Counted in 64 bits, because hi - lo + 1 can exceed the 32-bit range. This check must come
  // before the loop below, which ends only if some value is left.
  if (static_cast<int64_t>(excludedInRange.size()) >= static_cast<int64_t>(hi) - lo + 1) {
    throw rt::Error("BkRandom.int: every value from " + std::to_string(lo) + " to " +
                    std::to_string(hi) + " is excluded");
  }
  int32_t result = draw();
  // Each rejected draw costs one more step, so the exclusions also affect how far the sequence
  // advances.
  while (std::find(excludes->begin(), excludes->end(), result) != excludes->end()) {
    result = draw();
  }
  return result;
}

double BkRandom::float_(double min, double max, const std::vector<double>* excludes) {
  bool excluding = excludes && !excludes->empty();
  if (min == 0 && max == 1 && !excluding) return nextUnit();
  if (min == max) {
    if (excluding && std::find(excludes->begin(), excludes->end(), min) != excludes->end()) {
      throw rt::Error("BkRandom.float: the only value is excluded");
    }
    return min;
  }
  if (min > max) {
    // Exchanged by arithmetic, so the bounds carry the rounding of these sums.
    min = min + max;
    // With bounds 5 and 2 the three steps give min = 7, max = 7 - 2 = 5 and min = 7 - 5 = 2.
    max = min - max;
    min = min - max;
  }
  double result = drawInRange(min, max);
  if (!excluding) return result;
  int rejections = 0;
  while (std::find(excludes->begin(), excludes->end(), result) != excludes->end()) {
    // The first draw counts as well: the throw comes when the millionth draw in a row is rejected.
    if (++rejections >= kMaxFloatRejections) {
      throw rt::Error("BkRandom.float: the excluded values leave nothing to draw");
    }
    result = drawInRange(min, max);
  }
  return result;
}

// The draw lies strictly between 0 and 100, so a chance of 0 is never true and a chance of 100 is
// always true. Either way one step is used.
bool BkRandom::bool_(double chance) { return float_(0, 100) < chance; }

int32_t BkRandom::sign(double chance) { return bool_(chance) ? 1 : -1; }

// Box-Muller transform: two uniform draws give two independent normal values, radius times cosine
// and radius times sine. The first call steps the generator twice and returns the cosine half; the
// next call returns the sine half without a step. The parts are stored unscaled, so the second
// call applies its own mean and stdDev.
double BkRandom::floatNormal(double mean, double stdDev) {
  if (_hasFloatNormalSpare) {
    _hasFloatNormalSpare = false;
    return mean + stdDev * _floatNormalRho * _floatNormalRand2;
  }
  _hasFloatNormalSpare = true;
  double theta = _twoPI * nextUnit();
  // The argument of the logarithm lies strictly between 0 and 1, so the logarithm is finite and
  // negative and the root is real. The angle is drawn before the radius, an order that seeded runs
  // depend on.
  _floatNormalRho = std::sqrt(-2 * std::log(1 - nextUnit()));
  _floatNormalRand1 = std::cos(theta);
  _floatNormalRand2 = std::sin(theta);
  return mean + stdDev * _floatNormalRho * _floatNormalRand1;
}

// Walks the weights, taking each off a point drawn between 0 and their total. For weights 1, 2, 1
// and a point of 2.5, the first weight leaves 1.5, and 2 > 1.5 picks index 1. The comparison is
// strict, so the loop passes over a weight of 0.
int32_t BkRandom::weightedPick(const std::vector<double>& weights) {
  double total = 0;
  for (double weight : weights) total += weight;
  double remaining = float_(0, total);
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] > remaining) return static_cast<int32_t>(i);
    remaining -= weights[i];
  }
  // Reached when no weight exceeds what remains, as with an empty list or weights that are all 0;
  // the total is then 0 and float_ returns it without a step.
  return 0;
}

// Entry 0 of the helper stands for index start, which is why getObject() adds start to the pick.
// Without weights each element counts 1.0, giving an even draw.
void BkRandom::fillWeights(const std::vector<double>* weights, size_t objectCount, int32_t start,
                           int32_t end) {
  int32_t weightCount = weights ? static_cast<int32_t>(weights->size())
                                : static_cast<int32_t>(objectCount);
  // Elements past the end of a shorter weight list get no entry. If that leaves none at all,
  // weightedPick() returns 0 and getObject() gives the element at start.
  if (end > weightCount - 1) end = weightCount - 1;
  _arrayFloatHelper.clear();
  for (int32_t i = start; i <= end; ++i) {
    _arrayFloatHelper.push_back(weights ? (*weights)[static_cast<size_t>(i)] : 1.0);
  }
}

BkColor BkRandom::color(const BkColor* min, const BkColor* max, const int32_t* alpha,
                        bool greyScale) {
  int32_t minRed = min ? min->get_red() : 0, maxRed = max ? max->get_red() : 255;
  int32_t minGreen = min ? min->get_green() : 0, maxGreen = max ? max->get_green() : 255;
  int32_t minBlue = min ? min->get_blue() : 0, maxBlue = max ? max->get_blue() : 255;
  int32_t minAlpha = min ? min->get_alpha() : 0, maxAlpha = max ? max->get_alpha() : 255;
  // Without any bound there is nothing to keep grey: every channel is drawn.
  bool grey = greyScale && (min || max);

  // Channels are drawn in the order red, green, blue, alpha. In grey mode only red is drawn,
  // within the red bounds, and green and blue copy it; a given alpha is used as it is and saves
  // its draw.
  int32_t red = int_(minRed, maxRed);
  int32_t green = grey ? red : int_(minGreen, maxGreen);
  int32_t blue = grey ? red : int_(minBlue, maxBlue);
  int32_t a = alpha ? *alpha : int_(minAlpha, maxAlpha);
  return BkColor::fromRGB(red, green, blue, a);
}

}  // namespace brindlekit

namespace brindlekit {

namespace {

template <class T>
std::vector<T> listOf(rt::Args args, size_t i) {
  return reflection_args::given(args, i) ? rt::fromDynamic<std::vector<T>>(args[i]) : std::vector<T>{};
}

}  // namespace

void BkRandom::registerClass() {
  // A second call returns here, so the class is registered once.
  if (rt::ClassRegistry::instance().classOf<BkRandom>()) return;
  using namespace reflection_args;
  using R = BkRandom;
  rt::ClassBuilder<BkRandom>("brindlekit.math.BkRandom")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return given(a, 0) ? rt::make<BkRandom>(a[0].toInt()) : rt::make<BkRandom>();
      })
      .field<&R::internalSeed>("internalSeed")
      .field<&R::_hasFloatNormalSpare>("_hasFloatNormalSpare")
      .field<&R::_floatNormalRand1>("_floatNormalRand1")
      .field<&R::_floatNormalRand2>("_floatNormalRand2")
      .field<&R::_twoPI>("_twoPI")
      .field<&R::_floatNormalRho>("_floatNormalRho")
      .staticField<&R::_arrayFloatHelper>("_arrayFloatHelper")
      .accessor<&R::get_initialSeed, &R::set_initialSeed>("initialSeed")
      .accessor<&R::get_currentSeed, &R::set_currentSeed>("currentSeed")
      .staticMethod<&R::rangeBound>("rangeBound")
      .method<&R::resetInitialSeed>("resetInitialSeed")
      .method<&R::generate>("generate")
      .method("int",
              [](R& r, rt::Args a) {
                std::vector<int32_t> excludes = listOf<int32_t>(a, 2);
                return rt::Dynamic(r.int_(given(a, 0) ? a[0].toInt() : 0,
                                          given(a, 1) ? a[1].toInt() : BkMath::MAX_VALUE_INT,
                                          given(a, 2) ? &excludes : nullptr));
              })
      .method("float",
              [](R& r, rt::Args a) {
                std::vector<double> excludes = listOf<double>(a, 2);
                return rt::Dynamic(r.float_(number(a, 0, 0), number(a, 1, 1),
                                            given(a, 2) ? &excludes : nullptr));
              })
      .method("bool", [](R& r, rt::Args a) { return rt::Dynamic(r.bool_(number(a, 0, 50))); })
      .method("sign", [](R& r, rt::Args a) { return rt::Dynamic(r.sign(number(a, 0, 50))); })
      .method("floatNormal",
              [](R& r, rt::Args a) { return rt::Dynamic(r.floatNormal(number(a, 0, 0), number(a, 1, 1))); })
      .method("weightedPick",
              [](R& r, rt::Args a) { return rt::Dynamic(r.weightedPick(listOf<double>(a, 0))); })
      .method("getObject",
              [](R& r, rt::Args a) {
                std::vector<rt::Dynamic> objects = listOf<rt::Dynamic>(a, 0);
                std::vector<double> weights = listOf<double>(a, 1);
                // Left empty when the argument is missing, so that getObject() can run to the last
                // element.
                std::optional<int32_t> end;
                if (given(a, 3)) end = a[3].toInt();
                return r.getObject(objects, given(a, 1) ? &weights : nullptr,
                                   given(a, 2) ? a[2].toInt() : 0, end);
              })
      .method("color", [](R& r, rt::Args a) {
        // The optionals hold the converted bounds while color() reads them through pointers; one
        // left empty is passed as null, meaning no bound.
        std::optional<BkColor> min, max;
        std::optional<int32_t> alpha;
        if (given(a, 0)) min = BkColor(a[0].toInt());
        if (given(a, 1)) max = BkColor(a[1].toInt());
        if (given(a, 2)) alpha = a[2].toInt();
        BkColor color = r.color(min ? &*min : nullptr, max ? &*max : nullptr,
                                alpha ? &*alpha : nullptr, flag(a, 3));
        return rt::Dynamic(static_cast<int32_t>(color));
      });
}

}  // namespace brindlekit
