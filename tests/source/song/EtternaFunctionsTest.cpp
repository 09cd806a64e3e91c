// The accuracy curve against worked values at two time scales, the error
// function's precision and oddness, and the counts over a chart.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "source/song/EtternaFunctions.h"
#include "source/song/Song.h"

namespace beatwick {
namespace {

// Up to 5 ms earns the full point, and 65 ms earns almost nothing. From there the points fall in a
// straight line to -5.5 at 180 ms, so 122.5 ms, halfway, gives -2.75. A time scale of 0.5 tightens
// the curve: 100 ms is already at the floor. Tolerance 0 demands an exact result.
TEST(EtternaFunctionsTest, Wife3Values) {
  struct Case {
    double error;
    double ts;
    double points;
    double tolerance;
  };
  for (const Case& c : std::vector<Case>{{0, 1, 1, 0},
                                         {5, 1, 1, 0},
                                         {5.0001, 1, 0.99981, 5e-6},
                                         {20, 1, 0.99494, 5e-6},
                                         {45, 1, 0.78724, 5e-6},
                                         {65, 1, 1.0e-9, 1e-9},
                                         {100, 1, -35 * 5.5 / 115, 1e-12},
                                         {122.5, 1, -2.75, 1e-12},
                                         {180, 1, -5.5, 1e-12},
                                         {1000, 1, -5.5, 0},
                                         {10, 0.5, 0.99732, 5e-6},
                                         {45, 0.5, -0.68021, 5e-6},
                                         {100, 0.5, -5.5, 0}}) {
    EXPECT_NEAR(EtternaFunctions::wife3(c.error, c.ts), c.points, c.tolerance) << c.error << " ms at " << c.ts;
  }
}

TEST(EtternaFunctionsTest, ErfApproximation) {
  EXPECT_NEAR(EtternaFunctions::erf(1), 0.8427007, 1e-7);
  for (double x : {0.0, 0.1, 0.5, 1.0, 1.7, 2.5, 4.0}) {
    EXPECT_NEAR(EtternaFunctions::erf(x), std::erf(x), 1.5e-7) << x;
    // Zero is skipped because this check would ask erf(0) to equal its own negative, while the
    // approximation only has to be within 1.5e-7.
    if (x > 0) { EXPECT_DOUBLE_EQ(EtternaFunctions::erf(-x), -EtternaFunctions::erf(x)) << x; }
  }
}

TEST(EtternaFunctionsTest, CountsByLane) {
  Section first;
  // Only one note has a non-zero third value, so the two expected holds cannot come from counting
  // those values.
  first.sectionNotes = {{0, 0, 0, {}, std::nullopt}, {100, 3, 0, {}, std::nullopt}, {200, 0, 400, {}, std::nullopt}};
  Section second;
  second.sectionNotes = {{300, 5, 0, {}, std::nullopt}, {400, -1, 0, {}, std::nullopt}};
  Song chart("Wobbet", {first, second}, 100);
  EXPECT_EQ(EtternaFunctions::getNotes(chart), 3);
  EXPECT_EQ(EtternaFunctions::getHolds(chart), 2);
  // Three counted notes at 350 each, the score convertScore gives a "sick" hit.
  EXPECT_EQ(EtternaFunctions::getMapMaxScore(chart), 1050);
}

}  // namespace
}  // namespace beatwick
