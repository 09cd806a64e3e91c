// The play screen at the count-in's first beat, drawn by the real GL renderer
// (Mesa's software renderer under Xvfb) with the pack's art, against a stored
// golden screenshot. Set BEATWICK_UPDATE_GOLDEN=1 to rewrite the golden image
// after a deliberate change (then look at it before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "GoldenImage.h"
#include "brindlekit/camera/GoldenWindow.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::camera_test::GoldenWindow;
using brindlekit::camera_test::GoldenWindowSuite;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::filesystem::path goldenPath() { return assetpack_test::goldenImagePath("play_hud_first_beat.png"); }

class PlayHudGoldenTest : public GoldenWindowSuite<PlayTest, kWidth, kHeight> {
 protected:
  void SetUp() override {
    GoldenWindowSuite::SetUp();
    if (IsSkipped()) return;
    container = rt::make<display::Sprite>();
    brindlekit::BkG::cameras->container = container;
  }
  void TearDown() override {
    if (!GoldenWindow::available()) return;
    PlayTest::TearDown();
  }
  rt::Ref<display::Sprite> container;
};

TEST_F(PlayHudGoldenTest, HudAtTheCountInsFirstBeatMatchesTheGoldenImage) {
  setting("accuracyDisplay", rt::Dynamic(true));
  start(makeChart("Wobbet", 100, {{{4000, 4}, {4300, 1}}}));
  steps(72 - 1);  // 600 ms: the first tick of the count-in at 100 beats a minute
  game->draw();
  const std::vector<uint32_t> pixels = GoldenWindow::drawAlone(container, kWidth, kHeight, 0x000000);
  brindlekit::BkG::cameras->container = nullptr;

  auto shot = rt::make<display::BitmapData>(kWidth, kHeight, false, 0xFF000000u);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) shot->setPixel32(x, y, 0xFF000000u | pixels[y * kWidth + x]);
  }
  // Independent of the golden image: at health 1 the bar is red on the
  // opponent's half and green on the player's, below the icons.
  const int barY = static_cast<int>(play->healthBar->y + play->healthBar->height / 2);
  const uint32_t left = shot->getPixel32(static_cast<int>(play->healthBar->x + 60), barY) & 0xFFFFFF;
  const uint32_t right = shot->getPixel32(static_cast<int>(play->healthBar->x + play->healthBar->width - 10), barY) & 0xFFFFFF;
  EXPECT_EQ(left, 0xFF0000u);
  EXPECT_EQ(right, 0x66FF33u);

  assetpack_test::expectMatchesGoldenImage(pixels, *shot, goldenPath());
}

// The renderer's fill-rate shortcuts (opaque fills without blending, hidden
// commands and needless clears left out) change how much is blended, never
// the picture: a play frame on each of the pack's stages, with notes, the
// singers and the HUD on screen, is the same pixel for pixel with them and
// without them, and blends fewer pixels with them.
TEST_F(PlayHudGoldenTest, FillShortcutsDrawTheSamePlayFrameOnEachPackStage) {
  display::GLRenderer& renderer = *GoldenWindow::renderer;
  renderer.countPixels(true);
  for (const char* stageName : {"stage", "brelling"}) {
    SCOPED_TRACE(stageName);
    auto song = makeChart("Wobbet", 100, {{{1500, 0}, {1800, 5}, {2100, 2, 400}, {2600, 7}}});
    song->stage = stageName;
    setting("botplay", rt::Dynamic(true));
    start(song);
    steps(120 * 4);  // past the count-in, notes on their way
    game->draw();
    renderer.setOpaqueShortcuts(false);
    const std::vector<uint32_t> plain = GoldenWindow::drawAlone(container, kWidth, kHeight, 0x000000);
    const display::PixelCounts plainCounts = renderer.pixelCounts();
    renderer.setOpaqueShortcuts(true);
    const std::vector<uint32_t> quick = GoldenWindow::drawAlone(container, kWidth, kHeight, 0x000000);
    const display::PixelCounts quickCounts = renderer.pixelCounts();

    int differing = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) differing += plain[i] != quick[i];
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(plainCounts.unblended, 0);
    EXPECT_LT(quickCounts.blended, plainCounts.blended);
    // What no longer blends is drawn without blending or not at all.
    EXPECT_LE(quickCounts.drawn(), plainCounts.drawn() + 1);  // sums of areas, rounded apart
    EXPECT_LT(quickCounts.cleared, plainCounts.cleared);
  }
  renderer.countPixels(false);
  brindlekit::BkG::cameras->container = nullptr;
}

// A story song of the pixel week opens under a black cover that fades out in
// steps. It lies on the game camera, which rests zoomed out (0.78 on this
// stage), and must cover that camera's whole view: no column of the stage
// may show beside it, at the left edge least of all. The HUD draws above it
// by design and is hidden here.
TEST_F(PlayHudGoldenTest, TheStoryIntrosBlackCoverHidesEveryColumnOfTheStage) {
  PlayState::isStoryMode = true;
  auto song = makeChart("Ostrel", 100, {{{9000, 0}}});
  song->stage = "brelling";
  start(song);
  ASSERT_EQ(PlayState::curStage, "brelling");
  ASSERT_FALSE(play->startedCountdown) << "the intro runs before the count-in";
  play->camHUD->set_visible(false);
  // The brightest channel in each column, over every row.
  const auto brightestByColumn = [&] {
    game->draw();
    const std::vector<uint32_t> pixels = GoldenWindow::drawAlone(container, kWidth, kHeight, 0xFFFFFF);
    std::vector<int> brightest(kWidth, 0);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t rgb = pixels[y * kWidth + x];
        brightest[x] = std::max({brightest[x], int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)});
      }
    }
    return brightest;
  };
  // Fully black at first: every column of every row.
  steps(2);
  const std::vector<int> first = brightestByColumn();
  for (int x = 0; x < kWidth; ++x) ASSERT_EQ(first[x], 0) << "column " << x << " shows through";
  // One fade step later (alpha 0.85) the stage shows through at most at 15 %,
  // and the left edge no brighter than the middle of the screen would allow.
  steps(40);
  const std::vector<int> faded = brightestByColumn();
  for (int x = 0; x < 100; ++x) EXPECT_LE(faded[x], 0.15 * 255 + 2) << "column " << x;
  brindlekit::BkG::cameras->container = nullptr;
}

}  // namespace
}  // namespace beatwick::test
