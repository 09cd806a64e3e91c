/*
 * Checks a seeded generator mainly by replaying it: a second BkRandom with the same seed, or a
 * restored state, has to give the same draws. The whole position in the sequence is one integer,
 * so comparing get_currentSeed() after a call also shows how many draws that call consumed. Tests
 * that count outcomes run from fixed seeds, so they give the same counts on each run. The
 * remaining tests cover clamped seeds, excluded values, weights, colours and normal deviates.
 */
#include "brindlekit/math/BkRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Object.h"

namespace brindlekit {
namespace {

// The generator's modulus, 2^31 - 1. Its states run from 1 to 2147483646, so dividing a state by
// this gives a value strictly between 0 and 1.
constexpr double kModulus = 2147483647.0;

// The standard library's minimal-standard generator is the same Lehmer
// generator (48271, 2^31 - 1), computed in integers: an independent oracle.
TEST(BkRandomTest, SequenceMatchesTheIntegerLehmerGenerator) {
  // The list includes both ends of the state range. Exact comparison of doubles is fair here:
  // 48271 * 2147483646 is about 1.04e14, well below 2^53, so a double holds every such product
  // without rounding.
  for (int32_t seed : {1, 42, 123456789, 2147483646}) {
    auto random = rt::make<BkRandom>(seed);
    std::minstd_rand oracle(static_cast<uint32_t>(seed));
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(random->generate(), static_cast<double>(oracle())) << "seed " << seed << " draw " << i;
    }
  }
}

TEST(BkRandomTest, WorkedValuesFromSeedOne) {
  auto random = rt::make<BkRandom>(1);
  EXPECT_DOUBLE_EQ(random->float_(), 48271 / kModulus);
  // Each draw moves the state, so the seed is set again before the next expectation; setting the
  // initial seed also rewinds the current one, and the next draw starts from 48271 once more.
  random->set_initialSeed(1);
  EXPECT_EQ(random->int_(), 48271);
  random->set_initialSeed(1);
  // The draw is 48271 / 2147483647, about 0.0000225, so it lands in the first tenth of the range
  // and picks 1.
  EXPECT_EQ(random->int_(1, 10), 1);
  EXPECT_EQ(random->get_initialSeed(), 1);
}

TEST(BkRandomTest, SeedsAreClampedIntoTheGeneratorsStates) {
  struct Case {
    int32_t seed, expected;
  };
  // 0 and 2147483647 are both 0 modulo 2^31 - 1, a state that multiplication can't leave: each
  // later draw would be 0 too. Clamping moves them to the nearest usable state, 1 or 2147483646.
  for (Case c : {Case{0, 1}, Case{-5, 1}, Case{INT32_MIN, 1}, Case{2147483647, 2147483646},
                 Case{2147483646, 2147483646}, Case{77, 77}}) {
    auto random = rt::make<BkRandom>(c.seed);
    EXPECT_EQ(random->get_initialSeed(), c.expected) << c.seed;
    EXPECT_EQ(random->get_currentSeed(), c.expected) << c.seed;
    // The setter yields the clamped state, not the argument it was given.
    EXPECT_EQ(random->set_currentSeed(c.seed), c.expected) << c.seed;
  }
  // Without a seed the start is not predictable, so just its range can be checked.
  auto unseeded = rt::make<BkRandom>();
  EXPECT_GE(unseeded->get_initialSeed(), 1);
  EXPECT_LE(unseeded->get_initialSeed(), 2147483646);
}

TEST(BkRandomTest, SavedCurrentSeedResumesTheSequence) {
  auto random = rt::make<BkRandom>(99);
  // One draw first, so that the saved state differs from the initial seed and the replay starts in
  // mid-sequence.
  random->int_(0, 100);
  int32_t saved = random->get_currentSeed();
  std::vector<int32_t> first;
  for (int i = 0; i < 5; ++i) first.push_back(random->int_(0, 1000));
  random->set_currentSeed(saved);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(random->int_(0, 1000), first[static_cast<size_t>(i)]);
  // Restoring the current seed leaves the initial one alone, unlike set_initialSeed, which moves
  // both.
  EXPECT_EQ(random->get_initialSeed(), 99);
}

TEST(BkRandomTest, EqualBoundsDrawNothing) {
  auto random = rt::make<BkRandom>(5);
  // With equal bounds the answer is known in advance, and the state must stay at 5: a hidden draw
  // here would shift the results of later calls in a replay.
  EXPECT_EQ(random->int_(5, 5), 5);
  EXPECT_EQ(random->float_(3, 3), 3);
  EXPECT_EQ(random->get_currentSeed(), 5);
}

TEST(BkRandomTest, RangesInEitherOrderDrawAlike) {
  auto forward = rt::make<BkRandom>(2024);
  auto backward = rt::make<BkRandom>(2024);
  // The two generators stay in step only while each call takes the same number of draws whichever
  // way round its bounds are.
  for (int i = 0; i < 200; ++i) {
    int32_t value = forward->int_(1, 10);
    EXPECT_EQ(backward->int_(10, 1), value);
    EXPECT_GE(value, 1);
    EXPECT_LE(value, 10);
  }
  for (int i = 0; i < 200; ++i) {
    double value = forward->float_(-2, 3);
    // Swapped bounds may round differently in the last bits, hence a tolerance rather than
    // equality.
    EXPECT_NEAR(backward->float_(3, -2), value, 1e-12);
    EXPECT_GE(value, -2);
    EXPECT_LT(value, 3);
  }
}

TEST(BkRandomTest, IntegerRangeIsCoveredEvenly) {
  auto random = rt::make<BkRandom>(7);
  std::vector<int> counts(6, 0);
  for (int i = 0; i < 60000; ++i) ++counts[static_cast<size_t>(random->int_(0, 5))];
  // 60000 draws over 6 values give 10000 each with a standard deviation of about 91, so 500 leaves
  // more than five deviations of room.
  for (int count : counts) EXPECT_NEAR(count, 10000, 500);
}

TEST(BkRandomTest, ChancesAndSigns) {
  auto random = rt::make<BkRandom>(11);
  for (int i = 0; i < 500; ++i) {
    // Chances are percentages and the two ends are certain: 0 never succeeds and 100 never fails,
    // whatever is drawn. sign maps the same outcomes to -1 and 1.
    EXPECT_FALSE(random->bool_(0));
    EXPECT_TRUE(random->bool_(100));
    EXPECT_EQ(random->sign(0), -1);
    EXPECT_EQ(random->sign(100), 1);
  }
  int heads = 0;
  for (int i = 0; i < 10000; ++i) heads += random->bool_(25) ? 1 : 0;
  // A quarter of 10000 is 2500, with a standard deviation of about 43.
  EXPECT_NEAR(heads, 2500, 200);
}

TEST(BkRandomTest, ExclusionsAreHonouredAndExhaustiveOnesRefused) {
  auto random = rt::make<BkRandom>(3);
  std::vector<int32_t> ends{1, 3};
  for (int i = 0; i < 100; ++i) EXPECT_EQ(random->int_(1, 3, &ends), 2);
  // Covers 1, 2 and 3 out of order, with a repeated 2 and a 99 outside the range. Nothing is left
  // to return, so the call has to throw in either order of bounds; drawing again could not
  // succeed.
  std::vector<int32_t> all{3, 2, 1, 2, 99};
  EXPECT_THROW(random->int_(1, 3, &all), rt::Error);
  EXPECT_THROW(random->int_(3, 1, &all), rt::Error);

  std::vector<double> zero{0.0};
  for (int i = 0; i < 100; ++i) EXPECT_NE(random->float_(0, 2, &zero), 0.0);
  // A range so narrow that it can only produce its two ends.
  std::vector<double> both{0.0, 5e-324};
  EXPECT_THROW(random->float_(0, 5e-324, &both), rt::Error);
  std::vector<int32_t> five{5};
  // Equal bounds need no draw, but the exclusion list still applies to the single value they
  // allow.
  EXPECT_THROW(random->int_(5, 5, &five), rt::Error);
  std::vector<double> three{3.0};
  EXPECT_THROW(random->float_(3, 3, &three), rt::Error);
}

TEST(BkRandomTest, WeightedPick) {
  auto random = rt::make<BkRandom>(17);
  EXPECT_EQ(random->weightedPick({0, 0}), 0);
  EXPECT_EQ(random->get_currentSeed(), 17);  // a total of 0 draws nothing
  for (int32_t seed = 1; seed < 400; seed += 7) {
    auto probe = rt::make<BkRandom>(seed);
    // The probe shares the picker's seed, so u is the very draw weightedPick works from. With
    // weights 1 and 3 the total is 4, and index 0 owns the part where 4 * u is below 1, that is u
    // below 0.25.
    double u = probe->float_();
    auto picker = rt::make<BkRandom>(seed);
    EXPECT_EQ(picker->weightedPick({1, 3}), u < 0.25 ? 0 : 1) << seed;
  }
  std::vector<int> counts(3, 0);
  for (int i = 0; i < 30000; ++i) ++counts[static_cast<size_t>(random->weightedPick({1, 0, 2}))];
  // An entry of weight 0 is skipped even between weighted neighbours; index 0 gets 1 of 3 parts,
  // 10000 of 30000.
  EXPECT_EQ(counts[1], 0);
  EXPECT_NEAR(counts[0], 10000, 400);
}

TEST(BkRandomTest, GetObject) {
  auto random = rt::make<BkRandom>(8);
  std::vector<std::string> none;
  // An empty list gives a default value, for objects a null reference, instead of an error.
  EXPECT_EQ(random->getObject(none), "");
  std::vector<rt::Ref<rt::Object>> noObjects;
  EXPECT_FALSE(random->getObject(noObjects));

  std::vector<std::string> three{"a", "b", "c"};
  EXPECT_EQ(random->getObject(three, nullptr, 5), "c");  // both indices clamp to 2
  for (int i = 0; i < 100; ++i) {
    std::string picked = random->getObject(three, nullptr, 1);
    EXPECT_TRUE(picked == "b" || picked == "c");
    std::string reversed = random->getObject(three, nullptr, 1, 0);  // indices swapped
    EXPECT_TRUE(reversed == "a" || reversed == "b");
  }
  std::vector<double> weights{0, 0, 1};
  for (int i = 0; i < 50; ++i) EXPECT_EQ(random->getObject(three, &weights), "c");
  // Weights may be fewer than the items: those without a weight can't be picked, which leaves "a".
  std::vector<double> shortWeights{1};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(random->getObject(three, &shortWeights), "a");
  // The helper is static, so its contents outlast the call: it has one entry after the calls with
  // one weight, though the list has three items.
  EXPECT_EQ(BkRandom::_arrayFloatHelper.size(), 1u);
}

TEST(BkRandomTest, ColourChannelsAndDraws) {
  auto random = rt::make<BkRandom>(21);
  // A fixed alpha takes no draw. Red, green and blue take one each, which the three generate()
  // calls below reproduce.
  int32_t alpha = 128;
  BkColor color = random->color(nullptr, nullptr, &alpha);
  EXPECT_EQ(color.get_alpha(), 128);
  auto replay = rt::make<BkRandom>(21);
  replay->generate();
  replay->generate();
  replay->generate();
  EXPECT_EQ(random->get_currentSeed(), replay->get_currentSeed());

  // Channels are packed as alpha, red, green, blue from the top byte: here 0x40, 0x10, 0x20, 0x30.
  // The bounds apply to each channel separately.
  BkColor low(static_cast<int32_t>(0x40102030u));
  BkColor high(static_cast<int32_t>(0x80405060u));
  for (int i = 0; i < 100; ++i) {
    BkColor c = random->color(&low, &high);
    EXPECT_GE(c.get_red(), 0x10);
    EXPECT_LE(c.get_red(), 0x40);
    EXPECT_GE(c.get_blue(), 0x30);
    EXPECT_LE(c.get_blue(), 0x60);
    EXPECT_GE(c.get_alpha(), 0x40);
    EXPECT_LE(c.get_alpha(), 0x80);
    BkColor grey = random->color(&low, &high, nullptr, true);
    EXPECT_EQ(grey.get_green(), grey.get_red());
    EXPECT_EQ(grey.get_blue(), grey.get_red());
  }
}

TEST(BkRandomTest, NormalDeviatesComeInPairs) {
  auto random = rt::make<BkRandom>(31);
  auto probe = rt::make<BkRandom>(31);
  double u1 = probe->float_();
  double u2 = probe->float_();
  // The Box-Muller transform: u1 gives the angle and u2 the radius. A draw is below 1, so 1 - u2
  // stays above 0 and the logarithm is finite.
  double rho = std::sqrt(-2 * std::log(1 - u2));
  double theta = 2 * 3.141592653589793 * u1;
  EXPECT_DOUBLE_EQ(random->floatNormal(10, 2), 10 + 2 * rho * std::cos(theta));
  // The sine half of the pair is kept unscaled, so the second call applies its own default mean 0
  // and deviation 1, not the 10 and 2 of the first.
  EXPECT_DOUBLE_EQ(random->floatNormal(), rho * std::sin(theta));
  EXPECT_EQ(random->get_currentSeed(), probe->get_currentSeed());  // two draws in all
}

}  // namespace
}  // namespace brindlekit
