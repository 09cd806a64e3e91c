// Where the game's 1280 x 720 world goes in windows of other sizes, for both
// scale modes, and what a window resize does to the game object and its
// cameras.
#include <vector>

#include "AddonsTestSupport.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/system/scaleModes/RatioScaleMode.h"

namespace brindlekit::addons_test {
namespace {

struct Fit {
  int windowW, windowH;
  bool fill;
  double gameW, gameH, scaleX, scaleY, offsetX, offsetY;
};

class ScaleModeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BkG::initialWidth = 1280;
    BkG::initialHeight = 720;
    BkG::initialZoom = 1;
  }
};

TEST_F(ScaleModeTest, RatioModeSizesForWindows) {
  const std::vector<Fit> fits = {
      {1280, 720, false, 1280, 720, 1, 1, 0, 0},
      {1920, 1080, false, 1920, 1080, 1.5, 1.5, 0, 0},
      {1366, 768, false, 1365, 768, 1.06640625, 768 / 720.0, 1, 0},
      {1024, 768, false, 1024, 576, 0.8, 0.8, 0, 96},
      {1280, 1024, false, 1280, 720, 1, 1, 0, 152},
      {800, 600, true, 1066, 600, 0.8328125, 600 / 720.0, -133, 0},
      {1920, 1200, true, 2133, 1200, 1.66640625, 1200 / 720.0, -106, 0},
      {1920, 1080, true, 1920, 1080, 1.5, 1.5, 0, 0},
      {720, 0, false, 0, 0, 0, 0, 360, 0},  // a minimised window
  };
  for (const Fit& f : fits) {
    SCOPED_TRACE(::testing::Message() << f.windowW << " x " << f.windowH << (f.fill ? " fill" : ""));
    auto mode = rt::make<RatioScaleMode>(f.fill);
    BkG::width = 999;  // measuring restores the logical size first
    mode->onMeasure(f.windowW, f.windowH);
    EXPECT_EQ(BkG::width, 1280);
    EXPECT_EQ(mode->gameSize->x(), f.gameW);
    EXPECT_EQ(mode->gameSize->y(), f.gameH);
    EXPECT_DOUBLE_EQ(mode->scale->x(), f.scaleX);
    EXPECT_DOUBLE_EQ(mode->scale->y(), f.scaleY);
    EXPECT_EQ(mode->offset->x(), f.offsetX);
    EXPECT_EQ(mode->offset->y(), f.offsetY);
  }
}

TEST_F(ScaleModeTest, BaseModeStretchesAndAlignmentMovesOneAxis) {
  auto base = rt::make<BaseScaleMode>();
  base->onMeasure(1000, 500);
  EXPECT_EQ(base->gameSize->x(), 1000);
  EXPECT_DOUBLE_EQ(base->scale->x(), 0.78125);
  EXPECT_DOUBLE_EQ(base->scale->y(), 500 / 720.0);
  EXPECT_EQ(base->offset->x(), 0);

  auto ratio = rt::make<RatioScaleMode>();
  ratio->onMeasure(1280, 1024);
  ratio->set_horizontalAlign(BkHorizontalAlign::RIGHT);
  EXPECT_EQ(ratio->offset->x(), 0);
  EXPECT_EQ(ratio->offset->y(), 152);
  ratio->set_verticalAlign(BkVerticalAlign::BOTTOM);
  EXPECT_EQ(ratio->offset->y(), 304);
  ratio->set_verticalAlign(BkVerticalAlign::TOP);
  EXPECT_EQ(ratio->offset->y(), 0);
}

TEST_F(ScaleModeTest, ResizingTheWindowKeepsTheWorldAndPlacesTheGame) {
  start([] { return rt::make<BkState>(); });
  step();
  EXPECT_EQ(game->x(), 0);
  BkG::resizeGame(1024, 768);
  game->resizeGame(1024, 768);
  EXPECT_EQ(BkG::width, 1280);  // the world stays 1280 x 720
  EXPECT_EQ(BkG::height, 720);
  EXPECT_EQ(game->x(), 0);
  EXPECT_EQ(game->y(), 96);
  // The camera shows the whole world at the window's scale.
  EXPECT_EQ(BkG::camera->width, 1280);
  EXPECT_DOUBLE_EQ(BkG::camera->totalScaleX, 0.8);
  // A new mode takes effect at once.
  BkG::set_scaleMode(rt::make<BaseScaleMode>());
  EXPECT_EQ(game->y(), 0);
}

}  // namespace
}  // namespace brindlekit::addons_test
