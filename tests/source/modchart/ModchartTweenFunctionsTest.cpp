// Tween functions against a scripted clock: the tween manager is advanced by
// hand, so positions, eases and completion calls can be checked frame by frame.
#include <cmath>

#include "tests/source/modchart/ModchartTestSupport.h"

namespace beatwick::test {
namespace {

class ModchartTweenFunctionsTest : public ModchartTest {
 protected:
  void SetUp() override {
    ModchartTest::SetUp();
    open(R"(
      done = {}
      function finished(what) table.insert(done, what) end
    )");
  }
  // Advances the scripted clock in steps of 1/120 s.
  void advance(double seconds) {
    for (int step = 0; step < static_cast<int>(std::lround(seconds * 120)); ++step) tweens->update(1.0 / 120);
  }
  // A little past the end, so a tween that lands exactly on it has finished.
  void settle() { advance(1.0 / 60); }
  std::string completions() { return value("table.concat(done, ',')").toString(); }
};

TEST_F(ModchartTweenFunctionsTest, CameraAndHudMotions) {
  brindlekit::BkCamera& game = *brindlekit::BkG::camera;
  ASSERT_TRUE(lua("tweenCameraZoom(1.5, 0.5, '') tweenHudAngleOut(10, 1, 'finished') tweenCameraPos(0, 0, 1)").ok);
  advance(0.25);
  EXPECT_NEAR(game.zoom, 1.25, 1e-9);  // linear: half way at half time
  EXPECT_NEAR(play->hud->angle, 10 * (1 + std::pow(0.25 - 1, 3)), 1e-9);  // cube out
  advance(0.25);
  EXPECT_NEAR(game.zoom, 1.5, 1e-9);
  EXPECT_EQ(completions(), "");
  advance(0.5);
  settle();
  EXPECT_NEAR(play->hud->angle, 10, 1e-9);
  EXPECT_EQ(completions(), "camera");  // HUD motions pass "camera" too

  ASSERT_TRUE(lua("tweenHudPosIn(40.9, -8, 1, 'finished')").ok);
  advance(0.5);
  EXPECT_NEAR(play->hud->x, 40 * 0.125, 1e-9);  // cube in, integer end value
  advance(0.5);
  settle();
  EXPECT_EQ(play->hud->y, -8);
  EXPECT_EQ(completions(), "camera,camera");
}

TEST_F(ModchartTweenFunctionsTest, ActorMotions) {
  play->player->setPosition(0, 0);
  ASSERT_TRUE(lua("tweenPos('zovrel', 100, 200, 1, 'finished') tweenAngle(0, 45.9, 1) tweenPosXAngle(1, 10, 45.9, 1)").ok);
  advance(0.5);
  EXPECT_NEAR(play->player->x, 50, 1e-9);
  EXPECT_NEAR(play->player->y, 100, 1e-9);
  advance(0.5);
  settle();
  EXPECT_EQ(play->player->x, 100);
  EXPECT_EQ(play->player->y, 200);
  EXPECT_EQ(play->receptors[0]->angle, 45);      // integer end value
  EXPECT_EQ(play->receptors[1]->angle, 45.9);    // number end value
  EXPECT_EQ(completions(), "zovrel");

  // Fades use the circular curves whatever the direction.
  ASSERT_TRUE(lua("tweenFadeIn('tolp', 0, 2, 'finished') tweenFadeOut(7, 0, 2, 'finished')").ok);
  advance(1);
  EXPECT_NEAR(play->opponent->alpha, 1 - (-(std::sqrt(1 - 0.25) - 1)), 1e-6);
  EXPECT_NEAR(play->receptors[7]->alpha, 1 - std::sqrt(1 - 0.25), 1e-6);
  advance(1);
  settle();
  EXPECT_EQ(play->opponent->alpha, 0);
  EXPECT_EQ(completions(), "zovrel,tolp,7");  // a number id comes back as its text
}

TEST_F(ModchartTweenFunctionsTest, RefusedTargetsStartNothing) {
  EXPECT_NE(error("tweenPos('nobody', 1, 2, 1, 'finished')").find("unknown actor: nobody"), std::string::npos);
  EXPECT_NE(error("tweenAngle(8, 1, 1)").find("unknown actor: 8"), std::string::npos);
  EXPECT_NE(error("tweenAngle('focus', 1, 1)").find("cannot tween focus: it has no angle"), std::string::npos);
  brindlekit::BkG::camera = nullptr;
  EXPECT_NE(error("tweenCameraZoom(1, 1)").find("no game camera"), std::string::npos);
  EXPECT_EQ(tweens->tweens().size(), 0u);
}

TEST_F(ModchartTweenFunctionsTest, ClosingTheBridgeStopsItsTweensAndCallbacks) {
  ASSERT_TRUE(lua("tweenPos('tolp', 500, 500, 1, 'finished') tweenCameraZoom(2, 0.5, 'finished')").ok);
  advance(0.5);
  const double x = play->opponent->x;
  EXPECT_EQ(completions(), "camera");
  bridge->die();
  advance(1);
  EXPECT_EQ(play->opponent->x, x);  // nothing writes into the closed play any more

  // A completion that arrives after another bridge opened does not reach it.
  open("done = {} function finished(what) table.insert(done, what) end");
  ASSERT_TRUE(lua("tweenCameraZoom(1, 0.5, 'finished')").ok);
  rt::Ref<ModchartState> first = bridge;
  open("done = {} function finished(what) table.insert(done, 'late ' .. what) end");
  EXPECT_FALSE(first->isOpen());
  advance(1);
  EXPECT_EQ(completions(), "");
}

TEST_F(ModchartTweenFunctionsTest, ACallbackThatFailsIsLoggedAndPlayGoesOn) {
  ASSERT_TRUE(lua("function broken() error('no luck') end tweenCameraZoom(2, 0.1, 'broken') tweenCameraAngle(5, 0.1, 'missing')").ok);
  advance(0.2);
  EXPECT_TRUE(traced("Lua error in broken:"));
  EXPECT_FALSE(traced("missing"));
  EXPECT_TRUE(bridge->isOpen());
  EXPECT_EQ(brindlekit::BkG::camera->angle, 5);
}

}  // namespace
}  // namespace beatwick::test
