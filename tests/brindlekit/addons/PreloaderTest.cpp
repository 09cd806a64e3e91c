// The loading screen before the game exists: the platform protocol of
// "progress", "complete" and "unload", the screen's layout for the game's
// stage size, finishing on the first frame without a minimum display time
// and after it with one, the logo and fade bands of `update`, and the
// bitmap helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/system/BkPreloader.h"
#include "brindlekit/system/PreloaderGraphics.h"
#include "display/BitmapData.h"
#include "display/Stage.h"
#include "display/events/ProgressEvent.h"
#include "runtime/Error.h"

namespace brindlekit {
namespace {

// Records what the platform side of the protocol would see.
class RecordingPreloader : public DefaultPreloader {
 public:
  // The protocol calls in the order they arrive, so that both the order and the arguments can be
  // compared.
  std::vector<std::string> calls;
  void onInit() override { calls.push_back("init"); }
  void onUpdate(int32_t loaded, int32_t total) override {
    calls.push_back("update " + std::to_string(loaded) + "/" + std::to_string(total));
  }
};

// Counts its teardowns.
class CountingPreloader : public BkPreloader {
 public:
  using BkPreloader::BkPreloader;
  int destroys = 0;
  void destroy() override {
    ++destroys;
    // The real teardown still runs after the count, so the tests can look at the state it leaves
    // behind.
    BkPreloader::destroy();
  }
};

// Drives a preloader by hand: `now` is the time it reads and `frameAt` is its frame loop, so no
// test waits for real time.
class PreloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BkG::VERSION = rt::make<BkVersion>(4, 9, 0);
    // The clock is static and this lambda holds the fixture's `this`, so TearDown has to put the
    // old clock back before the fixture goes away.
    BkBasePreloader::clock = [this] { return now; };
  }
  void TearDown() override {
    stage->removeChildren();
    BkBasePreloader::clock = savedClock;
  }
  // Adds the preloader to the stage and counts its "unload" events.
  template <class P>
  void show(const rt::Ref<P>& preloader) {
    preloader->addEventListener(DefaultPreloader::UNLOAD, [this](display::Event&) { ++unloads; });
    stage->addChild(preloader);
  }
  void frameAt(double ms) {
    // The time is set before the broadcast because the frame handler works out its progress from
    // the clock.
    now = ms;
    stage->broadcastEnterFrame();
  }

  double now = 0;
  int unloads = 0;
  // Initialised while the fixture is constructed, which is before SetUp replaces the clock, so it
  // holds the original.
  std::function<double()> savedClock = BkBasePreloader::clock;
  rt::Ref<display::Stage> stage = rt::make<display::Stage>(1280, 720, 60);
};

TEST_F(PreloaderTest, PlatformProtocolOfTheBase) {
  auto preloader = rt::make<RecordingPreloader>();
  show(preloader);
  // Being added to the stage is enough to trigger `onInit` and a first update of 0/0, in that
  // order.
  EXPECT_EQ(preloader->calls, (std::vector<std::string>{"init", "update 0/0"}));
  // The event carries doubles while `onUpdate` takes integers: 2.9 and 7.5 arrive cut down to 2
  // and 7, not rounded.
  display::ProgressEvent progress(display::ProgressEvent::PROGRESS, 2.9, 7.5);
  preloader->dispatchEvent(progress);
  EXPECT_EQ(preloader->calls.back(), "update 2/7");
  // The platform's own ending is cancelled; the preloader ends it with "unload".
  display::Event complete(DefaultPreloader::COMPLETE, false, true);
  // False means that a listener cancelled the event, which is possible because the third
  // constructor argument makes it cancelable.
  EXPECT_FALSE(preloader->dispatchEvent(complete));
  EXPECT_EQ(unloads, 1);
  // Nothing is listened to any more.
  preloader->dispatchEvent(progress);
  display::Event again(DefaultPreloader::COMPLETE, false, true);
  // True this time: with the listener gone, nobody cancels the event.
  EXPECT_TRUE(preloader->dispatchEvent(again));
  // The three are "init", "update 0/0" and "update 2/7"; the second progress event added none.
  EXPECT_EQ(preloader->calls.size(), 3u);
  EXPECT_EQ(unloads, 1);
}

TEST_F(PreloaderTest, WithoutMinimumTimeItFinishesOnTheFirstFrame) {
  auto preloader = rt::make<CountingPreloader>();
  // With no minimum time the preloader counts as loaded from construction, which is why the first
  // frame can finish it.
  EXPECT_TRUE(preloader->_loaded);
  EXPECT_EQ(preloader->_percent, 1);
  show(preloader);
  EXPECT_EQ(stage->scaleMode, "noScale");
  EXPECT_EQ(stage->align, "topLeft");
  // Own references are taken here because finishing clears the preloader's fields, and the bar,
  // text and buffer are still inspected after that.
  rt::Ref<display::Sprite> buffer = preloader->_buffer;
  rt::Ref<display::Bitmap> bar = preloader->_bmpBar;
  rt::Ref<display::TextField> text = preloader->_text;
  ASSERT_TRUE(buffer && bar && text);
  EXPECT_EQ(text->text(), "");  // nothing is drawn before the first frame

  frameAt(5);
  EXPECT_EQ(text->text(), "Brindlekit 4.9.0 100%");
  // The bar's full length: the half-size width of 640 less a margin of 4 on both sides.
  EXPECT_DOUBLE_EQ(bar->scaleX(), 632);
  // The last band fades the buffer to 0 at 100%; the tolerance allows for a rounding remainder.
  EXPECT_LT(buffer->alpha(), 1e-9);
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(preloader->destroys, 1);
  EXPECT_TRUE(preloader->_destroyed);
  EXPECT_EQ(preloader->numChildren(), 0);
  EXPECT_FALSE(preloader->_buffer || preloader->_bmpBar || preloader->_text || preloader->_logo ||
               preloader->_logoGlow);

  // Later frames and a late "complete" change nothing.
  frameAt(40);
  display::Event complete(DefaultPreloader::COMPLETE, false, true);
  preloader->dispatchEvent(complete);
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(preloader->destroys, 1);
}

TEST_F(PreloaderTest, MinimumDisplayTimePacesTheShownFraction) {
  // A start time other than 0 shows that progress is measured from the preloader's start and not
  // from the clock's zero.
  now = 1000;
  auto preloader = rt::make<CountingPreloader>(2);
  show(preloader);
  frameAt(2000);  // one second of two
  // (2000 - 1000) ms of 2 s is 0.5, and 632 * 0.5 = 316.
  EXPECT_DOUBLE_EQ(preloader->_bmpBar->scaleX(), 316);
  EXPECT_EQ(preloader->_text->text(), "Brindlekit 4.9.0 50%");
  EXPECT_EQ(preloader->_logo->alpha(), 1);
  EXPECT_NEAR(preloader->_logoGlow->alpha(), (0.5 - 0.45) / 0.45, 1e-12);
  // 1999 of 2000 ms have passed, so one millisecond is still missing and nothing may end yet.
  frameAt(2999);
  EXPECT_EQ(unloads, 0);
  EXPECT_FALSE(preloader->_destroyed);
  frameAt(3000);
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(preloader->destroys, 1);
}

TEST_F(PreloaderTest, LayoutForTheGameStage) {
  // The odd size checks the integer halving: 1281 / 2 and 721 / 2 also give 640 and 360.
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1281, 721}}) {
    SCOPED_TRACE(width);
    // Replaces the fixture's stage, since `show` adds to that member.
    stage = rt::make<display::Stage>(width, height, 60);
    auto preloader = rt::make<BkPreloader>(5);
    show(preloader);
    EXPECT_EQ(preloader->_width, 640);
    EXPECT_EQ(preloader->_height, 360);
    const display::Sprite& buffer = *preloader->_buffer;
    // The layout is made at half size and doubled here, so 640 x 360 covers 1280 x 720.
    EXPECT_EQ(buffer.scaleX(), 2);
    ASSERT_EQ(buffer.numChildren(), 8);
    // Field, light, bar, text, logo, glow, corners, scan lines, bottom to top.
    const auto& field = *buffer.getChildAt(0);
    EXPECT_EQ(field.drawnBitmap()->width(), 640);
    EXPECT_EQ(field.drawnBitmap()->getPixel32(10, 10), 0xFF00345Eu);
    const auto& light = *buffer.getChildAt(1);
    // The light is scaled to a square as high as the layout, and (640 - 360) / 2 = 140 centres it.
    EXPECT_DOUBLE_EQ(light.scaleX() * PreloaderGraphics::kSize, 360);
    EXPECT_DOUBLE_EQ(light.scaleY() * PreloaderGraphics::kSize, 360);
    EXPECT_EQ(light.x(), 140);
    EXPECT_EQ(buffer.getChildAt(2).get(), preloader->_bmpBar.get());
    EXPECT_EQ(preloader->_bmpBar->x(), 4);
    EXPECT_EQ(preloader->_bmpBar->y(), 349);
    EXPECT_EQ(preloader->_bmpBar->bitmapData->getPixel(0, 6), 0x5F6AFFu);
    EXPECT_EQ(preloader->_text->x(), 2);
    EXPECT_EQ(preloader->_text->y(), 338);
    // At 1.8, 100 units become 180, and a square of 180 centred in 640 x 360 starts at (640 - 180)
    // / 2 = 230 and (360 - 180) / 2 = 90.
    EXPECT_DOUBLE_EQ(preloader->_logo->scaleX(), 1.8);
    EXPECT_DOUBLE_EQ(preloader->_logo->x(), 230);
    EXPECT_DOUBLE_EQ(preloader->_logo->y(), 90);
    EXPECT_EQ(preloader->_logoGlow->blendMode(), display::BlendMode::Screen);
    EXPECT_DOUBLE_EQ(preloader->_logoGlow->x(), 230);
    const auto& corners = *buffer.getChildAt(6);
    EXPECT_DOUBLE_EQ(corners.scaleX() * PreloaderGraphics::kSize, 640);
    // As tall as everything before it, in the preloader's own (double) units.
    EXPECT_GE(corners.scaleY() * PreloaderGraphics::kSize, 720);
    const auto& lines = *buffer.getChildAt(7);
    EXPECT_EQ(lines.blendMode(), display::BlendMode::Overlay);
    EXPECT_DOUBLE_EQ(lines.alpha(), 0.25);
    // Even rows are black and odd rows white, so row 358, next to the bottom, is black again.
    EXPECT_EQ(lines.drawnBitmap()->getPixel(7, 0), 0u);
    EXPECT_EQ(lines.drawnBitmap()->getPixel(7, 1), 0xFFFFFFu);
    EXPECT_EQ(lines.drawnBitmap()->getPixel(639, 358), 0u);
    stage->removeChildren();
  }
}

TEST_F(PreloaderTest, UpdateBands) {
  // `update` is called directly below, so the fraction comes from the test and not from the clock.
  auto preloader = rt::make<BkPreloader>(5);
  show(preloader);
  display::Sprite& buffer = *preloader->_buffer;
  display::Sprite& logo = *preloader->_logo;
  display::Sprite& glow = *preloader->_logoGlow;
  // 0.3 is a value that no row expects as a computed result, so an alpha that was left alone can
  // be told from one that was set.
  auto setAll = [&](double value) {
    logo.setAlpha(value);
    glow.setAlpha(value);
    buffer.setAlpha(value);
  };
  struct Row {
    double percent;
    double glow, logo, buffer;  // -1: left as it was (0.3)
  };
  // Worked values: at 0.6 the glow is 0.15 / 0.45, a third. At 0.85 it is halfway through its fade
  // from 0.8 to 0.9, and at 0.95 the buffer is halfway from 0.9 to 1. The bounds 0.8 and 0.9
  // themselves change nothing.
  const Row rows[] = {
      {0.05, 0, 0, -1},   {0.17, 0, 0, -1},   {0.3, 0, 1, -1},  {0.6, (0.6 - 0.45) / 0.45, 1, -1},
      {0.7, -1, -1, -1},  {0.75, -1, -1, -1}, {0.8, -1, -1, -1}, {0.85, 0.5, 0, -1},
      {0.9, -1, -1, -1},  {0.95, -1, -1, 0.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.percent);
    // Reset for each row, because `update` leaves some alphas untouched and they would carry over
    // from the row before.
    setAll(0.3);
    preloader->update(row.percent);
    EXPECT_NEAR(glow.alpha(), row.glow < 0 ? 0.3 : row.glow, 1e-9);
    EXPECT_NEAR(logo.alpha(), row.logo < 0 ? 0.3 : row.logo, 1e-9);
    EXPECT_NEAR(buffer.alpha(), row.buffer < 0 ? 0.3 : row.buffer, 1e-9);
    EXPECT_DOUBLE_EQ(preloader->_bmpBar->scaleX(), 632 * row.percent);
  }
  // The flicker bands draw a new value each time, within 0 to 1.
  setAll(0.3);
  // Here the glow flickers while the logo is held at 0; at 0.22 the roles are swapped. The drawn
  // value is random, so only its range can be checked.
  preloader->update(0.12);
  EXPECT_EQ(logo.alpha(), 0);
  EXPECT_GE(glow.alpha(), 0);
  EXPECT_LT(glow.alpha(), 1);
  preloader->update(0.22);
  EXPECT_EQ(glow.alpha(), 0);
  EXPECT_LT(logo.alpha(), 1);
  // The percentage is cut off, not rounded: 99.9 shows as 99, so 100% is not shown early.
  preloader->update(0.999);
  EXPECT_EQ(preloader->_text->text(), "Brindlekit 4.9.0 99%");
}

TEST_F(PreloaderTest, BitmapHelpers) {
  // Not added to a stage: the helpers work without one.
  auto preloader = rt::make<BkPreloader>();
  int calls = 0;
  rt::Ref<display::Bitmap> light = preloader->createBitmap(PreloaderGraphics::GraphicLogoLight(), [&](display::Bitmap& b) {
    ++calls;
    EXPECT_FALSE(b.smoothing);
    // An ASSERT in a lambda leaves just the lambda, which is enough to guard the width check that
    // follows.
    ASSERT_TRUE(b.bitmapData);
    EXPECT_EQ(b.bitmapData->width(), PreloaderGraphics::kSize);
  });
  EXPECT_EQ(calls, 1);
  // The light is bright in the middle and clear at the edge; the corners the other way round.
  EXPECT_GT(light->bitmapData->getPixel32(32, 32) >> 24, 200u);
  EXPECT_EQ(light->bitmapData->getPixel32(0, 0) >> 24, 0u);
  rt::Ref<display::BitmapData> corners =
      preloader->loadBitmapData(PreloaderGraphics::GraphicLogoCorners(), [&](display::BitmapData* data) {
        ++calls;
        EXPECT_NE(data, nullptr);
      });
  EXPECT_EQ(corners->getPixel32(32, 32) >> 24, 0u);
  EXPECT_GT(corners->getPixel32(0, 0) >> 24, 200u);

  // A picture class whose factory yields a null reference, to follow a missing picture through
  // both helpers.
  auto noPicture = std::make_shared<BkBitmapClass>(BkBitmapClass{"none", [](int32_t, int32_t) {
                                                      return rt::Ref<display::BitmapData>();
                                                    }});
  // The callback runs even without a picture. Together with the light and the corners that makes
  // the four calls checked below.
  EXPECT_FALSE(preloader->createBitmap(noPicture, [&](display::Bitmap&) { ++calls; })->bitmapData);
  EXPECT_FALSE(preloader->loadBitmapData(noPicture, [&](display::BitmapData*) { ++calls; }));
  EXPECT_EQ(calls, 4);
  // A null callback is an error and not a way to skip the callback.
  EXPECT_THROW(preloader->createBitmap(PreloaderGraphics::GraphicLogoLight(), nullptr), rt::Error);
  EXPECT_THROW(preloader->loadBitmapData(PreloaderGraphics::GraphicLogoLight(), nullptr), rt::Error);
}

}  // namespace
}  // namespace brindlekit
