// Flicker timing and ending from the worked examples, and the grid overlay's
// cell layout.
#include <string>
#include <vector>

#include "AddonsTestSupport.h"
#include "brindlekit/addons/display/BkGridOverlay.h"
#include "brindlekit/effects/BkFlicker.h"
#include "brindlekit/system/frontEnds/PluginFrontEnd.h"
#include "brindlekit/util/BkTimer.h"
#include "brindlekit/util/BkSpriteUtil.h"
#include "brindlekit/util/BkTimerManager.h"
#include "display/BitmapData.h"

namespace brindlekit::addons_test {
namespace {

// Drives flickers by stepping the shared timer manager by hand, so no test depends on real time.
// Running flickers are kept in static state that is looked up by object, which is why one test can
// start a flicker through one class and find it through another. The grid tests use no timers:
// they draw into bitmaps and compare pixels.
class FlickerAndGridTest : public EngineTest {
 protected:
  // Flickers still running are released before the base class takes the engine down, so none
  // carries over into the next test.
  void TearDown() override {
    BkFlicker::releaseAll();
    EngineTest::TearDown();
  }
  // Runs the timer manager in steps of `dt` and records the toggles.
  static int run(double seconds, double dt) {
    // Adding 0.5 before the cast rounds to the nearest whole step. 2.0 / 0.001 thus gives 2000
    // steps even if the quotient comes out slightly below that.
    int steps = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < steps; ++i) BkTimer::globalManager->update(dt);
    return steps;
  }
};

struct FlickerCase {
  const char* name;
  double duration, interval;
  bool endVisibility;
  int toggles;       // toggles seen over the run
  bool completes;
  // Checked only for cases that complete. A flicker that is stopped instead leaves its object
  // visible in any case.
  bool visibleAfter;
};

TEST_F(FlickerAndGridTest, FlickerTable) {
  // The loop count is the duration divided by the interval, rounded down: 1 / 0.04 gives 25, 1.1 /
  // 0.15 is 7.33 and gives 7, and -0.2 counts as 0.2 / 0.05 = 4. With 0.03 / 0.05 not even one
  // loop fits, which acts like a duration of 0: the flicker goes on without end, and the 2 second
  // run sees 2 / 0.05 = 40 toggles.
  const std::vector<FlickerCase> cases = {
      {"defaults: 25 loops, ends visible", 1, 0.04, true, 25, true, true},
      {"1.1 s at 0.15 s: 7 loops", 1.1, 0.15, false, 7, true, false},
      {"0 s: until stopped", 0, 0.05, true, 40, false, true},
      {"shorter than the interval: until stopped", 0.03, 0.05, true, 40, false, true},
      {"negative: its magnitude", -0.2, 0.05, true, 4, true, true},
  };
  for (const FlickerCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto object = rt::make<BkObject>();
    // The callbacks hold references to these locals, so no flicker may outlive its pass through
    // the loop. The stop further down sees to that for the cases without an end.
    int toggles = 0, completions = 0;
    BkFlicker::flicker(object, c.duration, c.interval, c.endVisibility, true, [&](BkFlicker*) { ++completions; },
                       [&](BkFlicker*) { ++toggles; });
    // Steps of 1 ms: at most one interval per step.
    run(2.0, 0.001);
    EXPECT_EQ(toggles, c.toggles);
    EXPECT_EQ(completions, c.completes ? 1 : 0);
    EXPECT_EQ(BkFlicker::isFlickering(object.get()), !c.completes);
    if (c.completes) { EXPECT_EQ(object->visible, c.visibleAfter); }
    // Also reached by cases that have already completed, so stopping an object that no longer
    // flickers must do no harm.
    BkFlicker::stopFlickering(object.get());
    if (!c.completes) { EXPECT_TRUE(object->visible); }  // stopped: visible whatever the end visibility
    EXPECT_FALSE(BkFlicker::isFlickering(object.get()));
  }
}

TEST_F(FlickerAndGridTest, FlickerRestartStopAndLongFrames) {
  auto object = rt::make<BkObject>();
  auto first = BkFlicker::flicker(object, 1, 0.1, false);
  auto again = BkFlicker::flicker(object, 5, 0.5, true, false);
  EXPECT_EQ(again.get(), first.get());  // not restarted: its own arguments ignored
  EXPECT_EQ(first->duration, 1);
  // One full interval of 0.1 s brings the first toggle, which hides the object; the stop after it
  // then has something to undo.
  BkTimer::globalManager->update(0.1);
  EXPECT_FALSE(object->visible);
  BkFlicker::stopFlickering(object.get());  // end visibility false, yet visible
  EXPECT_TRUE(object->visible);

  // Frames longer than the interval: one toggle per step, loops counted in full.
  int toggles = 0;
  BkFlicker::flicker(object, 1, 0.04, true, true, nullptr, [&](BkFlicker*) { ++toggles; });
  // Ten steps of 0.1 s cover the whole second. Each step spans 2.5 intervals but calls back once,
  // so there are 10 toggles while all 25 loops are used up and the flicker ends.
  for (int i = 0; i < 10; ++i) BkTimer::globalManager->update(0.1);
  EXPECT_EQ(toggles, 10);
  EXPECT_FALSE(BkFlicker::isFlickering(object.get()));

  // An interval of 0 uses the step's elapsed time.
  BkG::elapsed = 0.02;
  // The elapsed time has to be set before this call: the interval is checked straight afterwards,
  // with no timer update in between.
  auto stepped = BkFlicker::flicker(object, 1, 0);
  EXPECT_EQ(stepped->interval, 0.02);
  BkFlicker::stopFlickering(object.get());
}

TEST_F(FlickerAndGridTest, TheSpriteUtilitiesFlickerThroughTheSameRecord) {
  auto object = rt::make<BkObject>();
  int completions = 0;
  auto running = BkSpriteUtil::flicker(object, 0.2, 0.1, false, true, [&](BkFlicker*) { ++completions; });
  EXPECT_EQ(running->interval, 0.1);
  EXPECT_TRUE(BkSpriteUtil::isFlickering(object.get()));
  EXPECT_TRUE(BkFlicker::isFlickering(object.get()));
  // Without a forced restart the running record comes back, whichever class started it, and the 9
  // s arguments are dropped.
  EXPECT_EQ(BkFlicker::flicker(object, 9, 9, true, false).get(), running.get());
  // Two steps of 0.1 s use up both loops of the 0.2 s flicker.
  run(0.2, 0.1);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(object->visible);  // the end visibility given was passed on

  BkSpriteUtil::flicker(object);
  // Stopping hands back the object it was given.
  EXPECT_EQ(BkSpriteUtil::stopFlickering(object), object);
  EXPECT_FALSE(BkSpriteUtil::isFlickering(object.get()));
  EXPECT_TRUE(object->visible);
}

TEST_F(FlickerAndGridTest, FlickerOfADestroyedObjectStopsWithoutTouchingIt) {
  auto object = rt::make<BkObject>();
  int toggles = 0, completions = 0;
  BkFlicker::flicker(object, 1, 0.04, true, true, [&](BkFlicker*) { ++completions; }, [&](BkFlicker*) { ++toggles; });
  BkTimer::globalManager->update(0.04);
  EXPECT_EQ(toggles, 1);
  object->destroy();
  // Read after destroy, so that whatever destroy itself does to the flag is not blamed on the
  // flicker.
  const bool visible = object->visible;
  // The flicker finds its object destroyed on this step: it ends without a toggle or a completion
  // call.
  BkTimer::globalManager->update(0.04);
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(object->visible, visible);
  EXPECT_FALSE(BkFlicker::isFlickering(object.get()));
}

// Takes the top left pixel of each cell: a 30 by 20 grid with 10 by 10 cells gives two rows of
// three. Both cell sizes must be above zero, or the loops would not advance.
std::vector<std::vector<uint32_t>> cells(const display::BitmapData& grid, int cw, int ch) {
  std::vector<std::vector<uint32_t>> rows;
  for (int y = 0; y < grid.height(); y += ch) {
    rows.emplace_back();
    for (int x = 0; x < grid.width(); x += cw) rows.back().push_back(grid.getPixel32(x, y));
  }
  return rows;
}

TEST_F(FlickerAndGridTest, GridTable) {
  const uint32_t a = 0xFFE7E6E6u, b = 0xFFD9D5D5u;
  using Rows = std::vector<std::vector<uint32_t>>;
  struct Case {
    int width;
    bool alternate;
    Rows rows;
  };
  // Odd and even column counts are both needed. With three columns, alternating straight on from
  // one row into the next already gives a checkerboard; with two it would give stripes, so each
  // row's first colour has to be chosen by itself.
  for (const Case& c : {Case{30, true, Rows{{a, b, a}, {b, a, b}}}, Case{30, false, Rows{{a, b, a}, {a, b, a}}},
                        Case{20, true, Rows{{a, b}, {b, a}}}, Case{20, false, Rows{{a, b}, {a, b}}}}) {
    SCOPED_TRACE(::testing::Message() << c.width << (c.alternate ? " checkerboard" : " stripes"));
    rt::Ref<BkSprite> sprite = BkGridOverlay::create(10, 10, c.width, 20, c.alternate);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(cells(*sprite->get_pixels(), 10, 10), c.rows);
  }
  EXPECT_NE(BkGridOverlay::create(10, 10, 10, 10), nullptr);  // one column
  // One pixel narrower than a single cell is refused, while an exact fit on the line above is
  // allowed.
  EXPECT_EQ(BkGridOverlay::create(10, 10, 9, 10), nullptr);
  EXPECT_EQ(BkGridOverlay::create(0, 10), nullptr);
  EXPECT_EQ(BkGridOverlay::create(10, -4), nullptr);
  EXPECT_EQ(BkGridOverlay::createGrid(0, 0, 30, 20), nullptr);
  // With no size given the grid covers 1280 by 720.
  rt::Ref<BkSprite> full = BkGridOverlay::create(8, 8);
  EXPECT_EQ(full->get_pixels()->width(), 1280);
  EXPECT_EQ(full->get_pixels()->height(), 720);
}

TEST_F(FlickerAndGridTest, OverlayLetsThePictureShowThrough) {
  auto sprite = rt::make<BkSprite>();
  sprite->makeGraphic(20, 20, 0xFF000000u, true);
  // Draws into the sprite that was passed and returns that same sprite, not a copy.
  EXPECT_EQ(BkGridOverlay::overlay(sprite, 10, 10, 20, 20).get(), sprite.get());
  const uint32_t p = sprite->get_pixels()->getPixel32(0, 0);
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_GT(p & 0xFF, 0x60u);  // grey over black at alpha 0x88
  // A grey of 0xE6 at 0x88 / 0xFF over black comes to about 0x7B, well inside both bounds.
  // Unblended grey would sit at the upper one.
  EXPECT_LT(p & 0xFF, 0xE7u);
  // A 30 pixel cell does not fit an area 20 wide, so there is no overlay.
  EXPECT_EQ(BkGridOverlay::overlay(sprite, 30, 10, 20, 20), nullptr);
}

}  // namespace
}  // namespace brindlekit::addons_test
