#include "brindlekit/system/BkAssets.h"

#include "brindlekit/BkCamera.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/graphics/GraphicsFixture.h"
#include "brindlekit/system/BkBGSprite.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "display/Graphics.h"
#include "display/Shape.h"

namespace brindlekit::testing {
namespace {

using BkAssetsTest = GraphicsFixture;

TEST_F(BkAssetsTest, ResolvesKeysAndBitmapsOfEachKindOfSource) {
  auto bitmap = patternBitmap(2, 2);
  EXPECT_EQ(BkAssets::resolveKey(bitmap, std::string("given")), std::optional<std::string>("given"));
  EXPECT_EQ(BkAssets::resolveKey(bitmap), std::nullopt);
  EXPECT_EQ(BkAssets::resolveKey(BkAssets::GraphicLogo()),
            std::optional<std::string>("brindlekit.system.GraphicLogo"));
  EXPECT_EQ(BkAssets::resolveKey(std::string("a/b.png")), std::optional<std::string>("a/b.png"));
  EXPECT_EQ(BkAssets::resolveKey(BkGraphicAsset()), std::nullopt);

  EXPECT_EQ(BkAssets::resolveBitmapData(bitmap), bitmap);
  auto logo = BkAssets::resolveBitmapData(BkAssets::GraphicLogo());
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->width(), 100);
  EXPECT_EQ(BkAssets::resolveBitmapData(std::string("no/such.png")), nullptr);
}

TEST_F(BkAssetsTest, WithoutALoaderOnlyTheEnginesOwnLogoIsKnown) {
  BkAssets::bitmapLoader = nullptr;
  EXPECT_EQ(BkAssets::getBitmapData("no/such.png"), nullptr);
  auto logo = BkAssets::getBitmapData(BkAssets::DEFAULT_LOGO);
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->height(), 100);
}

TEST_F(BkAssetsTest, LogoPiecesHaveTheirColoursAndGaps) {
  auto logo = BkAssets::paintLogo();
  struct Case {
    int x, y;
    uint32_t argb;
  };
  const Case cases[] = {
      {50, 50, 0xFF00B922}, {0, 0, 0xFFFFC132},  {99, 0, 0xFFF5274E}, {0, 99, 0xFF3641FF},
      {99, 99, 0xFF04CDFB}, {50, 5, 0},          {5, 50, 0},          {95, 50, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(logo->getPixel32(c.x, c.y), c.argb) << c.x << "," << c.y;
}

TEST_F(BkAssetsTest, DrawLogoRecordsFiveClosedFills) {
  auto shape = rt::make<display::Shape>();
  BkAssets::drawLogo(*shape->graphics());
  int fills = 0, ends = 0, moves = 0, lines = 0;
  uint32_t firstColour = 0;
  for (const auto& cmd : shape->graphics()->commands()) {
    switch (cmd.kind) {
      case display::GraphicsCommand::Kind::BeginFill:
        if (fills++ == 0) firstColour = cmd.color;
        break;
      case display::GraphicsCommand::Kind::EndFill: ++ends; break;
      case display::GraphicsCommand::Kind::MoveTo: ++moves; break;
      case display::GraphicsCommand::Kind::LineTo: ++lines; break;
      default: break;
    }
  }
  EXPECT_EQ(fills, 5);
  EXPECT_EQ(ends, 5);
  EXPECT_EQ(moves, 5);
  EXPECT_EQ(lines, 8 + 4 * 5);
  EXPECT_EQ(firstColour, 0x00B922u);  // the centre first, the corners over it
}

TEST_F(BkAssetsTest, VirtualPadAtlasHasElevenFramesInsideItsPicture) {
  auto pad = BkAssets::GraphicVirtualInput()->create(5, 5);
  EXPECT_EQ(pad->width(), 399);
  EXPECT_EQ(pad->height(), 183);
  EXPECT_EQ(BkAssets::VirtualInputData().substr(0, 23), "base = 266 46 84 84\nthu");
  auto frames = BkAssets::getVirtualInputFrames();
  ASSERT_TRUE(frames);
  EXPECT_EQ(frames->get_numFrames(), 11);
  auto thumb = frames->getByName("thumb");
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->frame->x, 266);
  EXPECT_EQ(thumb->frame->y, 131);
  EXPECT_EQ(thumb->frame->width, 52);
  double right = 0, bottom = 0;
  for (auto& f : frames->frames) {
    right = std::max(right, f->frame->x + f->frame->width);
    bottom = std::max(bottom, f->frame->y + f->frame->height);
  }
  EXPECT_EQ(right, 398);
  EXPECT_EQ(bottom, 183);
}

class BkBGSpriteTest : public GraphicsFixture {
 protected:
  void TearDown() override {
    BkBGSprite::drawQuad = nullptr;
    GraphicsFixture::TearDown();
  }
};

TEST_F(BkBGSpriteTest, EachBackgroundOwnsAPixelUnderAFreeKey) {
  auto first = rt::make<BkBGSprite>();
  auto second = rt::make<BkBGSprite>();
  EXPECT_EQ(first->graphic->key, BkGraphicKey("bg_graphic_"));
  ASSERT_TRUE(second->graphic->key);
  EXPECT_NE(second->graphic, first->graphic);
  EXPECT_EQ(second->graphic->key->rfind("bg_graphic_", 0), 0u);
  EXPECT_NE(second->graphic->key, first->graphic->key);
  EXPECT_EQ(first->scrollFactor->x(), 0);
  EXPECT_EQ(first->get_pixels()->getPixel32(0, 0), 0xFFFFFFFFu);
  first->destroy();
  second->destroy();
}

TEST_F(BkBGSpriteTest, StretchesOneQuadOverEachVisibleCamera) {
  BkG::width = 640;
  BkG::height = 360;
  // Cameras made apart from the camera front end, which these tests do not need.
  auto frontEnd = BkG::cameras;
  BkG::cameras = nullptr;
  auto shown = rt::make<BkCamera>(0, 0, 320, 200, 1);
  auto hidden = rt::make<BkCamera>(0, 0, 320, 200, 1);
  BkG::cameras = frontEnd;
  hidden->visible = false;
  auto bg = rt::make<BkBGSprite>();
  bg->set_cameras(std::make_shared<BkCameraList>(BkCameraList{shown, hidden}));
  std::vector<std::pair<BkCamera*, display::Matrix>> quads;
  BkBGSprite::drawQuad = [&](BkCamera& camera, const rt::Ref<BkFrame>& frame, const display::Matrix& m,
                             const display::ColorTransform&) {
    EXPECT_TRUE(frame);
    quads.emplace_back(&camera, m);
  };
  bg->draw();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].first, shown.get());
  EXPECT_EQ(quads[0].second, display::Matrix(shown->viewWidth, 0, 0, shown->viewHeight, 0, 0));
  bg->destroy();
  shown->destroy();
  hidden->destroy();
}

}  // namespace
}  // namespace brindlekit::testing
