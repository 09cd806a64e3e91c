// The transition description, the finish sequence of an effect, the fade's
// sprites and motion for each direction, the tile grid and the built-in
// pictures.
#include <cmath>
#include <string>
#include <vector>

#include "AddonsTestSupport.h"
#include "brindlekit/addons/transition/BkTransitionSprite.h"
#include "brindlekit/addons/transition/TransitionFade.h"
#include "brindlekit/addons/transition/TransitionGraphics.h"
#include "brindlekit/addons/transition/TransitionStatus.h"
#include "brindlekit/addons/transition/TransitionTiles.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/system/frontEnds/PluginFrontEnd.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "brindlekit/util/BkTimerManager.h"
#include "display/BitmapData.h"

namespace brindlekit::addons_test {
namespace {

class TransitionEffectsTest : public EngineTest {};

TEST_F(TransitionEffectsTest, DescriptionDefaultsAndDestroy) {
  auto a = rt::make<TransitionData>();
  // A second description, to show that the defaults are built per object and not shared.
  auto b = rt::make<TransitionData>();
  EXPECT_EQ(a->type, "fade");
  EXPECT_EQ(a->color, 0xFFFFFFFFu);
  EXPECT_EQ(a->duration, 1.0);
  EXPECT_EQ(a->direction->x(), 0);
  EXPECT_EQ(a->direction->y(), 0);
  EXPECT_EQ(a->tileData, nullptr);
  EXPECT_EQ(a->region->width, 1280);
  EXPECT_EQ(a->region->height, 720);
  EXPECT_FALSE(a->tweenOptions->onComplete);
  EXPECT_NE(a->region.get(), b->region.get());
  auto region = rt::make<BkRect>(1, 2, 3, 4);
  // The empty arguments stand for the defaults; the given region is kept as the same object, so
  // later changes to it are seen by the description.
  auto c = rt::make<TransitionData>("tiles", std::nullopt, std::nullopt, nullptr, nullptr, region);
  EXPECT_EQ(c->region.get(), region.get());  // kept by reference

  // A second owner keeps the options alive after `destroy`, so the test can see that the callbacks
  // inside were cleared and not just the pointer dropped.
  std::shared_ptr<TweenOptions> options = a->tweenOptions;
  options->onComplete = [](BkTween*) {};
  options->ease = [](double t) { return t; };
  a->destroy();
  EXPECT_FALSE(options->onComplete);
  EXPECT_FALSE(options->ease);
  EXPECT_EQ(a->tweenOptions, nullptr);
  EXPECT_EQ(a->region, nullptr);
  EXPECT_EQ(a->direction, nullptr);
}

TEST_F(TransitionEffectsTest, EffectFinishesOneTimerTickLaterAndCallsBackOnce) {
  auto effect = rt::make<TransitionEffect>(rt::make<TransitionData>());
  effect->start(TransitionStatus::IN);
  EXPECT_EQ(effect->_endStatus, TransitionStatus::FULL);
  // Only IN ends FULL. The other statuses, NONE included, end EMPTY.
  for (int32_t other : {TransitionStatus::OUT, TransitionStatus::EMPTY, TransitionStatus::FULL, TransitionStatus::NONE}) {
    effect->start(other);
    EXPECT_EQ(effect->_endStatus, TransitionStatus::EMPTY);
  }
  int calls = 0;
  effect->finishCallback = [&] { ++calls; };
  // Finishing goes through a timer on the global manager, so `finished` stays false until that
  // manager is updated.
  effect->delayThenFinish();
  EXPECT_FALSE(effect->finished);
  BkTimer::globalManager->update(0.01);
  EXPECT_TRUE(effect->finished);
  // A second finish must not reach the callback again, so the count stays at 1.
  effect->onFinish(nullptr);
  EXPECT_EQ(calls, 1);

  // A destroyed effect whose timer is still pending calls no one.
  auto late = rt::make<TransitionEffect>(rt::make<TransitionData>());
  late->finishCallback = [&] { ++calls; };
  late->delayThenFinish();
  // Destroyed between starting the timer and its tick; the update that follows must not reach the
  // callback.
  late->destroy();
  BkTimer::globalManager->update(0.01);
  EXPECT_EQ(calls, 1);
}

// One direction and status with the motion expected for it. `property2` is empty when a single
// property is tweened, and the second pair of values is then not checked.
struct FadeCase {
  double dx, dy;
  int32_t status;
  std::string property, property2;
  double from, to, from2, to2;
};

TEST_F(TransitionEffectsTest, FadeMotionForEachDirection) {
  // A straight band is twice the region's length, half solid and half gradient. The diagonal
  // sprite is three times the game's size instead, whatever the region is.
  const double h2 = 2 * 700, w2 = 2 * 1000;  // band lengths for a 1000 x 700 region
  const double bw = 3 * 1280, bh = 3 * 720;  // the diagonal sprite
  // OUT is IN with start and end swapped. Against the axis the band starts at the game's far edge,
  // 1280 or 720, and stops at minus half its length, so that its solid half covers the region.
  const std::vector<FadeCase> cases = {
      {0, 0, TransitionStatus::IN, "alpha", "", 0, 1, 0, 0},
      {0, 0, TransitionStatus::OUT, "alpha", "", 1, 0, 0, 0},
      {0, 1, TransitionStatus::IN, "y", "", -h2, 0, 0, 0},
      {0, 1, TransitionStatus::OUT, "y", "", 0, -h2, 0, 0},
      {0, -1, TransitionStatus::IN, "y", "", 720, -h2 * 0.5, 0, 0},
      {0, -1, TransitionStatus::OUT, "y", "", -h2 * 0.5, 720, 0, 0},
      {0, 3, TransitionStatus::IN, "y", "", -h2, 0, 0, 0},  // only the sign matters
      {1, 0, TransitionStatus::IN, "x", "", -w2, 0, 0, 0},
      {-1, 0, TransitionStatus::IN, "x", "", 1280, -w2 * 0.5, 0, 0},
      {1, 1, TransitionStatus::IN, "x", "y", -bw, 0, -bh, 0},
      {1, 1, TransitionStatus::OUT, "x", "y", 0, -bw, 0, -bh},
      {-1, -1, TransitionStatus::IN, "x", "y", 1280, -bw * 0.6666666666666666, 720, -bh * 0.6666666666666666},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "direction (" << c.dx << ", " << c.dy << ") status " << c.status);
    // The region's corner (10, 20) appears in none of the expected values: the motion depends on
    // the region's size alone.
    auto data = rt::make<TransitionData>("fade", 0xFF000000u, 1.0, rt::make<BkPoint>(c.dx, c.dy), nullptr,
                                         rt::make<BkRect>(10, 20, 1000, 700));
    auto fade = rt::make<TransitionFade>(data);
    fade->setTweenValues(c.status, c.dx, c.dy);
    EXPECT_EQ(fade->tweenStr, c.property);
    EXPECT_EQ(fade->tweenStr2, c.property2);
    EXPECT_DOUBLE_EQ(fade->tweenValStart, c.from);
    EXPECT_DOUBLE_EQ(fade->tweenValEnd, c.to);
    if (!c.property2.empty()) {
      EXPECT_DOUBLE_EQ(fade->tweenValStart2, c.from2);
      EXPECT_DOUBLE_EQ(fade->tweenValEnd2, c.to2);
    }
    fade->destroy();
  }
}

TEST_F(TransitionEffectsTest, FadeBandIsSolidThenFadesOnItsTrailingSide) {
  // For a region 50 high the band is 100 high. It is painted one pixel wide and stretched to the
  // region's width of 100.
  auto data = rt::make<TransitionData>("fade", 0xFF102030u, 1.0, rt::make<BkPoint>(0, 1), nullptr,
                                       rt::make<BkRect>(0, 0, 100, 50));
  auto fade = rt::make<TransitionFade>(data);
  rt::Ref<display::BitmapData> pixels = fade->back->get_pixels();
  ASSERT_EQ(pixels->width(), 1);
  ASSERT_EQ(pixels->height(), 100);
  EXPECT_EQ(pixels->getPixel32(0, 0), 0xFF102030u);
  // Row 49 is the last solid row; the gradient takes rows 50 to 99.
  EXPECT_EQ(pixels->getPixel32(0, 49), 0xFF102030u);
  EXPECT_EQ(pixels->getPixel32(0, 50) >> 24, 0xFFu);  // the gradient starts at the colour
  EXPECT_EQ(pixels->getPixel32(0, 99) >> 24, 0u);     // and ends clear
  EXPECT_GT(pixels->getPixel32(0, 70) >> 24, pixels->getPixel32(0, 80) >> 24);
  EXPECT_DOUBLE_EQ(fade->back->get_width(), 100);
  EXPECT_DOUBLE_EQ(fade->back->get_height(), 100);
  // Painted on its own graphic: a plain graphic of the same size and
  // colour elsewhere stays solid.
  auto plain = rt::make<BkSprite>();
  // Same size and colour as the band. If the two shared a cached graphic, the gradient would show
  // up here as well.
  plain->makeGraphic(1, 100, 0xFF102030u);
  EXPECT_EQ(plain->get_pixels()->getPixel32(0, 99), 0xFF102030u);

  // Started covering: it moves from above the screen down to 0.
  fade->start(TransitionStatus::IN);
  // `start` puts the band at its starting value at once, before any tween update.
  EXPECT_EQ(fade->back->y, -100);
  // 50 steps of 0.01 s are half the duration, and the linear motion from -100 to 0 is then at -50.
  for (int i = 0; i < 50; ++i) BkTween::globalManager->update(0.01);
  EXPECT_NEAR(fade->back->y, -50, 1e-9);
  // One step more than the remaining 50, so that rounding in the summed time cannot leave the
  // tween just short of its end.
  for (int i = 0; i < 51; ++i) BkTween::globalManager->update(0.01);
  EXPECT_EQ(fade->back->y, 0);
  // The tween's end merely starts the finishing timer; `finished` needs this further tick.
  BkTimer::globalManager->update(0.01);
  EXPECT_TRUE(fade->finished);
  fade->destroy();
}

TEST_F(TransitionEffectsTest, DiagonalSweepPicture) {
  // Set before the fade is made, because the diagonal picture takes three times this size: 120 x
  // 60.
  BkG::width = 40;
  BkG::height = 20;
  auto data = rt::make<TransitionData>("fade", 0xFF000000u, 1.0, rt::make<BkPoint>(-1, -1));
  auto fade = rt::make<TransitionFade>(data);
  // One picture serves the diagonals: this direction flips the sprite on both axes, while
  // `getGradient` returns the picture unflipped.
  EXPECT_TRUE(fade->back->flipX);
  EXPECT_TRUE(fade->back->flipY);
  rt::Ref<display::BitmapData> picture = fade->getGradient();
  ASSERT_EQ(picture->width(), 120);
  ASSERT_EQ(picture->height(), 60);
  // The solid bands are one game size thick, 40 on the left and 20 on top, so (45, 25) lies just
  // inside the sweep.
  EXPECT_EQ(picture->getPixel32(5, 5), 0xFF000000u);      // top and left bands: the colour
  EXPECT_EQ(picture->getPixel32(45, 25) >> 24, 0xFFu);    // upper-left of the sweep: opaque
  EXPECT_EQ(picture->getPixel32(119, 59) >> 24, 0u);      // lower-right corner: clear
  fade->destroy();
}

TEST_F(TransitionEffectsTest, TileGridLayoutAndDelays) {
  auto data = rt::make<TransitionData>("tiles", 0xFF0000FFu, 1.0, rt::make<BkPoint>(1, 0));
  auto effect = rt::make<TransitionTiles>(data);
  ASSERT_NE(data->tileData, nullptr);  // the description gained the default tiles
  EXPECT_EQ(data->tileData->width, 32);
  // 1280 / 32 = 40 columns; 720 / 32 = 22.5 is rounded up to 23 rows so that the bottom edge is
  // covered.
  EXPECT_EQ(effect->_grpSprites->length, 40 * 23);
  // The group is filled row by row, 40 tiles to a row.
  auto tile = [&](int row, int col) { return effect->_grpSprites->at(row * 40 + col); };
  // The delay grows along the direction: column 7 of 40 waits 7/40 of the one-second duration.
  // With no vertical part, rows 0 and 22 wait equally long.
  EXPECT_DOUBLE_EQ(tile(0, 7)->_delay, 7.0 / 40);
  EXPECT_DOUBLE_EQ(tile(22, 7)->_delay, 7.0 / 40);
  EXPECT_EQ(tile(22, 39)->x, 39 * 32);
  EXPECT_EQ(tile(22, 39)->y, 22 * 32);
  EXPECT_EQ(tile(0, 0)->color & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(tile(0, 0)->status, TransitionStatus::FULL);
  EXPECT_FALSE(effect->_isCenter);
  effect->destroy();

  // Leftwards the first column stands at the right end of the region.
  auto left = rt::make<TransitionTiles>(rt::make<TransitionData>("tiles", std::nullopt, 1.0, rt::make<BkPoint>(-1, 0),
                                                                 nullptr, rt::make<BkRect>(5, 0, 100, 32)));
  // 100 / 32 rounds up to 4 tiles. The first is flush with the right end at 5 + 100 - 32 = 73, and
  // the fourth, at 73 - 96 = -23, hangs over the left edge.
  EXPECT_EQ(left->_grpSprites->length, 4);
  EXPECT_EQ(left->_grpSprites->at(0)->x, 5 + 68);
  EXPECT_EQ(left->_grpSprites->at(3)->x, 5 + 68 - 3 * 32);
  left->destroy();

  // No direction: every tile at once. A 64-wide layout step with the built-in
  // strip still shows 32 x 32 frames.
  auto wide = std::make_shared<TransitionTileData>();
  wide->width = 64;
  wide->height = 64;
  auto centre = rt::make<TransitionTiles>(rt::make<TransitionData>("tiles", std::nullopt, 1.0, nullptr, wide,
                                                                   rt::make<BkRect>(0, 0, 128, 64)));
  EXPECT_TRUE(centre->_isCenter);
  // 128 / 64 gives two columns in a single row, placed 64 apart.
  EXPECT_EQ(centre->_grpSprites->length, 2);
  EXPECT_EQ(centre->_grpSprites->at(1)->x, 64);
  EXPECT_EQ(centre->_grpSprites->at(1)->_delay, 0);
  EXPECT_EQ(centre->_grpSprites->at(1)->frameWidth, 32);
  centre->destroy();
}

TEST_F(TransitionEffectsTest, TileRunsInThenRestsFull) {
  auto tile = rt::make<BkTransitionSprite>(0, 0, 0.05);
  tile->setStatus(TransitionStatus::EMPTY);
  tile->start(TransitionStatus::IN);
  // Starting does not change the status; it changes when the run is complete.
  EXPECT_EQ(tile->status, TransitionStatus::EMPTY);
  std::vector<int32_t> frames;
  // 0.6 s in all, enough for the delay of 0.05 s and the whole run of frames.
  for (int i = 0; i < 60; ++i) {
    tile->update(0.01);
    frames.push_back(tile->animation->get_frameIndex());
  }
  EXPECT_EQ(tile->status, TransitionStatus::FULL);
  EXPECT_EQ(frames.back(), 16);
  // After the fourth update 0.04 s have passed, still less than the delay of 0.05 s.
  EXPECT_EQ(frames[3], 0);   // waiting out its delay on the empty frame
  EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
  // Started again, it waits its whole delay again.
  tile->setStatus(TransitionStatus::FULL);
  tile->start(TransitionStatus::OUT);
  // 0.02 s is within a fresh delay. Had the time from the first run been kept, the tile would
  // already be moving.
  tile->update(0.02);
  EXPECT_EQ(tile->status, TransitionStatus::FULL);
  for (int i = 0; i < 60; ++i) tile->update(0.01);
  EXPECT_EQ(tile->status, TransitionStatus::EMPTY);
  EXPECT_EQ(tile->animation->get_frameIndex(), 0);
  tile->destroy();
}

// Counts the covered pixels of one 32 x 32 frame and checks on the way that the strip has no
// partly transparent pixels. That matters because tiles are tinted, and a soft edge would blend.
int opaqueCount(const display::BitmapData& strip, int frame) {
  int count = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const uint32_t p = strip.getPixel32(frame * 32 + x, y);
      EXPECT_TRUE(p == 0u || p == 0xFFFFFFFFu);
      count += p != 0;
    }
  }
  return count;
}

TEST_F(TransitionEffectsTest, TileStrips) {
  // The size arguments are ignored: each strip comes out as 17 frames of 32, or 544 wide.
  auto square = TransitionGraphics::GraphicTransTileSquare()->create(0, 0);
  auto diamond = TransitionGraphics::GraphicTransTileDiamond()->create(0, 0);
  auto circle = TransitionGraphics::GraphicTransTileCircle()->create(0, 0);
  // The circle's pixel counts for frames 1 to 15; entry k - 1 belongs to frame k.
  const int circleCounts[] = {4, 24, 68, 148, 256, 376, 534, 724, 812, 880, 932, 964, 1000, 1012, 1020};
  for (auto* strip : {square.get(), diamond.get(), circle.get()}) {
    ASSERT_EQ(strip->width(), 544);
    ASSERT_EQ(strip->height(), 32);
    EXPECT_EQ(opaqueCount(*strip, 0), 0);
    EXPECT_EQ(opaqueCount(*strip, 16), 1024);
  }
  for (int k = 1; k <= 15; ++k) {
    SCOPED_TRACE(k);
    // The side grows by 2 per frame: frame 15 is 30 x 30 = 900 pixels, and the full 1024 come with
    // frame 16.
    EXPECT_EQ(opaqueCount(*square, k), std::min(2 * k, 32) * std::min(2 * k, 32));
    EXPECT_EQ(opaqueCount(*circle, k), circleCounts[k - 1]);
  }
  // The diamond reaches the tile's sides at frame 9.
  EXPECT_EQ(diamond->getPixel32(8 * 32 + 0, 15), 0u);
  // Pixel (0, 15) is 15.5 + 0.5 = 16 from the tile's centre, counted along the axes. Frame 8 does
  // not reach that far, frame 9 does.
  EXPECT_EQ(diamond->getPixel32(9 * 32 + 0, 15), 0xFFFFFFFFu);
  // The four pixels around the centre, each 0.5 + 0.5 = 1 away.
  EXPECT_EQ(opaqueCount(*diamond, 1), 4);
}

TEST_F(TransitionEffectsTest, DiagonalGradientLevels) {
  auto image = TransitionGraphics::GraphicDiagonalGradient()->create(5, 5);
  ASSERT_EQ(image->width(), 128);
  struct Level {
    int s, level;
  };
  // The level depends only on s = x + y: white up to 84, falling from 85 to 169, black from 170
  // on.
  for (Level l : {Level{0, 255}, {84, 255}, {85, 254}, {100, 221}, {127, 128}, {150, 48}, {169, 1}, {170, 0}, {254, 0}}) {
    SCOPED_TRACE(l.s);
    // Picks a pixel inside the 128 x 128 image for the sum: 150 becomes (127, 23), and the largest
    // sum, 254, the corner (127, 127).
    const int x = std::min(l.s, 127), y = l.s - x;
    // Multiplying by 0x010101 copies the level into red, green and blue: 128 gives 0x808080.
    EXPECT_EQ(image->getPixel32(x, y), 0xFF000000u | uint32_t(l.level) * 0x010101u);
  }
  for (int s = 85; s < 170; ++s) {
    // A smoothstep from 78 to 176 that the levels must follow within 4. At s = 127, t is 0.5 and
    // the curve gives 127.5 against a level of 128.
    const double t = std::clamp((s - 78) / 98.0, 0.0, 1.0);
    EXPECT_NEAR(TransitionGraphics::diagonalGradientLevel(s), 255 * (1 - t * t * (3 - 2 * t)), 4.0) << s;
    // The level must not rise from one diagonal to the next, or the fade would show a band.
    // Starting at 85 compares the first step with the white at 84.
    EXPECT_LE(TransitionGraphics::diagonalGradientLevel(s), TransitionGraphics::diagonalGradientLevel(s - 1));
  }
}

}  // namespace
}  // namespace brindlekit::addons_test
