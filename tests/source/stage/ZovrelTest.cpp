// The player's character: its sing timer, the return from a finished miss
// pose, the death sequence and the doubled timer of a borrowed opponent.
#include <gtest/gtest.h>

#include <string>

#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/math/BkPoint.h"
#include "runtime/Object.h"
#include "source/song/Conductor.h"
#include "source/stage/Zovrel.h"
#include "tests/source/stage/CharacterTestSupport.h"

namespace beatwick::test {
namespace {

class ZovrelTest : public PackCharacterTest {
 protected:
  // Updates until the current animation is no longer `name`; returns the time spent.
  static double runWhile(Zovrel& z, const std::string& name) {
    return runUntil(z, [&] { return currentName(z) != name; });
  }
};

TEST_F(ZovrelTest, StandsOnThePlayersSideAndStartsUnstunned) {
  auto zov = rt::make<Zovrel>(770, 450);
  EXPECT_EQ(zov->curCharacter, "zov");
  EXPECT_TRUE(zov->isPlayer);
  EXPECT_FALSE(zov->flipX) << "the row's mirroring is turned back on the player's side";
  EXPECT_FALSE(zov->stunned);
  EXPECT_EQ(currentName(*zov), "idle");
}

TEST_F(ZovrelTest, AFinishedMissPoseReturnsToIdleFromItsTenthFrame) {
  for (const char* id : {"zov", "zov-pixel"}) {
    auto zov = rt::make<Zovrel>(0, 0, std::string(id));
    zov->playAnim("singLEFTmiss");
    runWhile(*zov, "singLEFTmiss");
    ASSERT_EQ(currentName(*zov), "idle") << id;
    if (std::string(id) == "zov") {
      EXPECT_EQ(zov->animation->get_curAnim()->get_curFrame(), 10) << id;
      EXPECT_DOUBLE_EQ(zov->offset->x(), -5);
      EXPECT_DOUBLE_EQ(zov->offset->y(), 0);
    }
  }
  // A looping miss pose of a borrowed opponent never finishes by itself; the
  // hold rule ends it, with the timer counted twice per update.
  auto dremm = rt::make<Zovrel>(0, 0, std::string("dremm"));
  dremm->playAnim("singUPmiss");
  const double spent = runWhile(*dremm, "singUPmiss");
  EXPECT_EQ(currentName(*dremm), "idle");
  EXPECT_GE(spent, 0.3 - 1e-9) << "half of 4 steps of 150 ms";
  EXPECT_LT(spent, 0.3 + kStep);
}

TEST_F(ZovrelTest, TheFirstDeathRunsIntoTheLoopingDeathLoop) {
  for (const char* id : {"zov", "zov-pixel-dead"}) {
    auto zov = rt::make<Zovrel>(0, 0, std::string(id));
    zov->playAnim("firstDeath");
    runWhile(*zov, "firstDeath");
    EXPECT_EQ(currentName(*zov), "deathLoop") << id;
    EXPECT_TRUE(zov->animation->get_curAnim()->looped) << id;
    zov->update(2);
    EXPECT_EQ(currentName(*zov), "deathLoop") << id;
  }
}

TEST_F(ZovrelTest, TheSingTimerCountsContinuousSingingOnly) {
  auto zov = rt::make<Zovrel>(0, 0);
  zov->playAnim("singUP");
  for (int i = 0; i < 3; ++i) zov->update(0.1);
  EXPECT_NEAR(zov->holdTimer, 0.3, 1e-9);
  zov->playAnim("singDOWNmiss");
  zov->update(0.1);
  EXPECT_NEAR(zov->holdTimer, 0.4, 1e-9) << "miss poses count as singing";
  zov->playAnim("hey");
  zov->update(0.01);
  EXPECT_DOUBLE_EQ(zov->holdTimer, 0);
  // Long singing never sends the player's own character back to its dance.
  zov->playAnim("singUP");
  for (int i = 0; i < 30; ++i) zov->update(0.1);
  EXPECT_EQ(currentName(*zov), "singUP");
}

TEST_F(ZovrelTest, InDebugModeNoneOfItsRulesApplyButItStillAnimates) {
  auto zov = rt::make<Zovrel>(0, 0);
  zov->debugMode = true;
  zov->playAnim("singLEFTmiss");
  zov->update(2);
  zov->update(kStep);
  EXPECT_EQ(currentName(*zov), "singLEFTmiss");
  EXPECT_TRUE(zov->animation->get_curAnim()->finished);
  EXPECT_DOUBLE_EQ(zov->holdTimer, 0);
  zov->playAnim("firstDeath");
  zov->update(2);
  zov->update(kStep);
  EXPECT_EQ(currentName(*zov), "firstDeath");
}

}  // namespace
}  // namespace beatwick::test
