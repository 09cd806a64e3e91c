/*
 * Checks the engine's built-in assets and the background sprite. A graphic source is resolved to a
 * key and a bitmap, and the logo is examined along two routes, once as painted pixels and once as
 * recorded draw commands, against the same five colours. Fonts are looked up again after
 * registration, and the virtual pad's frame table is measured against its picture. The background
 * tests replace the static drawQuad hook to collect quads, so their fixture has to clear it
 * afterwards.
 */
#include "brindlekit/system/BkAssets.h"

#include <filesystem>
#include <string>
#include <vector>

#include "brindlekit/BkCamera.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/graphics/GraphicsFixture.h"
#include "brindlekit/system/BkBGSprite.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "display/BitmapData.h"
#include "display/Graphics.h"
#include "display/Shape.h"
#include "display/text/Font.h"

namespace brindlekit::testing {
namespace {

using BkAssetsTest = GraphicsFixture;

TEST_F(BkAssetsTest, ResolvesKeysAndBitmapsOfEachKindOfSource) {
  auto bitmap = patternBitmap(2, 2);
  // A bitmap has no name of its own, so its key is the one passed with it, or none; a path string
  // serves as its own key.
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

// Opaque ARGB values; the draw command test lists the same colours without the alpha byte.
constexpr uint32_t kUmber = 0xFF3B2417, kBrown = 0xFF7A4A2A, kAmber = 0xFFB8733D, kOchre = 0xFFE0A95F,
                   kCream = 0xFFF4DDA8;

TEST_F(BkAssetsTest, LogoStripesRunFromUmberToCreamAndCoverTheBox) {
  auto logo = BkAssets::paintLogo();
  struct Case {
    int x, y;
    uint32_t argb;
  };
  // The stripe follows from x + y + 1: (38, 0) gives 39, still below the cut at 40, while (41, 0)
  // gives 42 and is brown. The corners (99, 0) and (0, 99) both give 100, the middle stripe.
  const Case cases[] = {
      {50, 50, kAmber}, {5, 5, kUmber},  {30, 30, kBrown}, {75, 75, kOchre}, {95, 95, kCream},
      {0, 0, kUmber},   {99, 0, kAmber}, {0, 99, kAmber},  {99, 99, kCream}, {38, 0, kUmber},
      {41, 0, kBrown},  {99, 30, kOchre},
  };
  for (const Case& c : cases) EXPECT_EQ(logo->getPixel32(c.x, c.y), c.argb) << c.x << "," << c.y;
  // Every pixel takes the colour of the stripe its centre lies in: nothing
  // is left unpainted along the cuts.
  const uint32_t byStripe[] = {kUmber, kBrown, kAmber, kOchre, kCream};
  // Mismatches are counted, so a broken logo gives one failure instead of up to 10,000.
  int wrong = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const double sum = x + y + 1.0;  // of the pixel's centre
      const int stripe = sum < 40 ? 0 : sum < 80 ? 1 : sum < 120 ? 2 : sum < 160 ? 3 : 4;
      const uint32_t got = logo->getPixel32(x, y);
      // A centre exactly on a cut belongs to neither side, so both neighbours pass: pixel (39, 0)
      // sums to 40 and may be umber or brown. The smallest cut already selects stripe 1, so stripe
      // - 1 stays in range.
      const bool onCut = sum == 40 || sum == 80 || sum == 120 || sum == 160;
      const bool ok = onCut ? (got == byStripe[stripe] || got == byStripe[stripe - 1]) : got == byStripe[stripe];
      wrong += !ok;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(BkAssetsTest, DrawLogoRecordsFiveClosedFillsInStripeOrder) {
  auto shape = rt::make<display::Shape>();
  BkAssets::drawLogo(*shape->graphics());
  int ends = 0, moves = 0, lines = 0;
  std::vector<uint32_t> colours;
  for (const auto& cmd : shape->graphics()->commands()) {
    switch (cmd.kind) {
      case display::GraphicsCommand::Kind::BeginFill: colours.push_back(cmd.color); break;
      case display::GraphicsCommand::Kind::EndFill: ++ends; break;
      case display::GraphicsCommand::Kind::MoveTo: ++moves; break;
      case display::GraphicsCommand::Kind::LineTo: ++lines; break;
      default: break;
    }
  }
  EXPECT_EQ(colours, (std::vector<uint32_t>{0x3B2417, 0x7A4A2A, 0xB8733D, 0xE0A95F, 0xF4DDA8}));
  EXPECT_EQ(ends, 5);
  EXPECT_EQ(moves, 5);
  // One line per side, the closing side included: the cuts make corner triangles of 3 sides, bands
  // of 4, and a middle band of 6 because it takes in two corners of the box.
  EXPECT_EQ(lines, 3 + 4 + 6 + 4 + 3);

  // Drawn on the CPU, the recorded shapes give the same picture.
  auto drawn = rt::make<display::BitmapData>(100, 100, true, 0u);
  drawn->draw(*shape);
  EXPECT_EQ(drawn->getPixel32(50, 50), kAmber);
  EXPECT_EQ(drawn->getPixel32(5, 5), kUmber);
  EXPECT_EQ(drawn->getPixel32(95, 95), kCream);
}

TEST_F(BkAssetsTest, TheEngineFontsAreRegisteredUnderTheirOwnNames) {
  // The last candidate path decides whether the fonts are taken as installed; without it the test
  // is skipped, not failed.
  if (!std::filesystem::exists(BkAssets::fontFileCandidates(BkAssets::FONT_DEFAULT).back())) {
    GTEST_SKIP() << "fonts-dejavu-core is not installed";
  }
  EXPECT_EQ(BkAssets::registerFonts(), 2);
  for (const std::string& family : {BkAssets::FONT_DEFAULT, BkAssets::FONT_DEBUGGER}) {
    const display::Font* font = display::Font::find(family, false, false);
    ASSERT_NE(font, nullptr) << family;
    EXPECT_EQ(font->fontName(), family);  // registered, not a fallback
  }
  EXPECT_EQ(BkAssets::registerFonts(), 2);  // a second call changes nothing
}

TEST_F(BkAssetsTest, VirtualPadAtlasHasElevenFramesInsideItsPicture) {
  // The size passed does not scale the picture, which comes out at its own 399 by 183.
  auto pad = BkAssets::GraphicVirtualInput()->create(5, 5);
  EXPECT_EQ(pad->width(), 399);
  EXPECT_EQ(pad->height(), 183);
  // These 23 characters span the first line, its line break and the start of the next entry, which
  // pins the separator too.
  EXPECT_EQ(BkAssets::VirtualInputData().substr(0, 23), "base = 266 46 84 84\nthu");
  auto frames = BkAssets::getVirtualInputFrames();
  ASSERT_TRUE(frames);
  EXPECT_EQ(frames->get_numFrames(), 11);
  auto thumb = frames->getByName("thumb");
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->frame->x, 266);
  EXPECT_EQ(thumb->frame->y, 131);
  EXPECT_EQ(thumb->frame->width, 52);
  // The furthest edges over the frames must stay within the 399 by 183 picture; 398 leaves one
  // column spare and 183 touches the bottom.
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
    // The hook is static and its lambda refers to a test's local vector, so leaving it set would
    // let a later draw write to a dead object.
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
  // rfind from position 0 can match only at the start, so this is a prefix test; the second key is
  // the prefix with something added.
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
  // Put back before the sprite is made, so only the two cameras are built without the front end.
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
  // The graphic is one pixel, so the view size itself is the scale, and a zero translation starts
  // the quad at the view's corner.
  EXPECT_EQ(quads[0].second, display::Matrix(shown->viewWidth, 0, 0, shown->viewHeight, 0, 0));
  bg->destroy();
  shown->destroy();
  hidden->destroy();
}

}  // namespace
}  // namespace brindlekit::testing
