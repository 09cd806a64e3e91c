// A few characters and the note sheet from the built pack, read through the
// engine's atlas reader and drawn by sprites on a camera with the real GL
// renderer (Mesa's software renderer under Xvfb), against a stored golden
// screenshot. Set BEATWICK_UPDATE_GOLDEN=1 to rewrite the golden image after
// the art was changed on purpose (then look at it before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "GoldenImage.h"
#include "PackFixture.h"
#include "brindlekit/camera/GoldenWindow.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "display/Stage.h"
#include "host/Image.h"
#include "runtime/File.h"
#include "tools/assetpack/PngWriter.h"


namespace assetpack_test {
namespace {

using namespace brindlekit;
using brindlekit::camera_test::GoldenWindow;
using brindlekit::camera_test::GoldenWindowSuite;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;


std::filesystem::path goldenPath() { return goldenImagePath("characters_and_notes.png"); }

class GoldenScreenshotTest : public GoldenWindowSuite<PackTest, kWidth, kHeight> {
 protected:
  void SetUp() override {
    GoldenWindowSuite::SetUp();
    if (IsSkipped()) return;
    BkG::initStatics();
    if (!BkG::bitmap) BkG::bitmap = rt::make<BitmapFrontEnd>();
    BkG::width = kWidth;
    BkG::height = kHeight;
    BkG::initialZoom = 1;
    BkG::renderTile = true;
    BkG::renderBlit = false;
    BkCamera::defaultZoom = 1;
  }
  void TearDown() override {
    for (auto& sprite : sprites_) sprite->destroy();
    sprites_.clear();
    if (BkG::cameras) BkG::cameras->reset();
    if (BkG::camera) BkG::camera->destroy();
    BkG::camera = nullptr;
    if (BkG::bitmap) BkG::bitmap->reset();
    BkG::shutdown();
    BkG::bitmap = nullptr;
  }

  // A sprite showing the first frame of one animation of a pack atlas, with
  // the animation's draw offset as the game registers it.
  // Scaled sprites keep the offsets their hitbox update gives them, as notes do.
  rt::Ref<BkSprite> sprite(const std::string& library, const std::string& key, const std::string& prefix, double x,
                           double y, double ox = 0, double oy = 0, double scale = 1, bool packer = false) {
    const std::string folder = library == "default" ? "assets/" : "assets/" + library + "/";
    const std::string base = folder + "images/" + key;
    auto graphic = BkGraphic::fromBitmapData(bitmapOf(*lib(library).getImage(base + ".png")), false, base, false);
    const std::string text = lib(library).getText(base + (packer ? ".txt" : ".xml"));
    auto frames = packer ? BkAtlasFrames::fromSpriteSheetPacker(graphic, text) : BkAtlasFrames::fromSparrow(graphic, text);
    auto s = rt::make<BkSprite>(x, y);
    s->set_frames(frames);
    s->animation->addByPrefix("pose", prefix, 24, false);
    s->animation->play("pose");
    if (scale != 1) {
      s->scale->set(scale, scale);
      s->updateHitbox();
    } else {
      s->offset->set(ox, oy);
    }
    sprites_.push_back(s);
    return s;
  }

  std::vector<rt::Ref<BkSprite>> sprites_;
};

TEST_F(GoldenScreenshotTest, CharactersAndNoteSheetMatchTheGoldenImage) {
  auto container = rt::make<display::Sprite>();
  BkG::cameras->container = container;
  auto camera = rt::make<BkCamera>(0, 0, kWidth, kHeight, 1);
  BkG::cameras->reset(camera);
  BkG::cameras->set_bgColor(0xFF203040u);

  // Four lanes of receptors and notes at the game's note scale, then the
  // singers with their animations' draw offsets, and a pixel figure.
  const char* receptors[4] = {"arrowLEFT", "arrowDOWN", "arrowUP", "arrowRIGHT"};
  const char* heads[4] = {"purple0", "blue0", "green0", "red0"};
  for (int lane = 0; lane < 4; ++lane) {
    sprite("shared", "NOTE_assets", receptors[lane], 740 + lane * 112, 40, 0, 0, 0.7);
    sprite("shared", "NOTE_assets", heads[lane], 740 + lane * 112, 170, 0, 0, 0.7);
  }
  sprite("shared", "characters/TOLPY_MARVANT", "Tolp idle dance", 0, 40);
  sprite("pello", "characters/Pello_Assets", "Pello Left", 330, 150, 78, 47);
  sprite("shared", "characters/ZOVREL", "ZOV NOTE UP0", 720, 250, -29, 27);
  sprite("default", "characters/zovPixel", "ZOV IDLE", 1060, 420, 0, 0, 3);

  BkG::cameras->update(0);
  BkG::cameras->lock();
  for (auto& s : sprites_) s->draw();
  BkG::cameras->render();
  BkG::cameras->unlock();

  const std::vector<uint32_t> pixels = GoldenWindow::drawAlone(container, kWidth, kHeight, 0x203040);
  BkG::cameras->container = nullptr;

  auto shot = rt::make<display::BitmapData>(kWidth, kHeight, false, 0xFF000000u);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) shot->setPixel32(x, y, 0xFF000000u | pixels[y * kWidth + x]);
  }

  // Independent of the golden image: each lane's note shows its own colour
  // at its centre, and the singers cover part of the screen.
  for (int lane = 0; lane < 4; ++lane) {
    uint32_t c = shot->getPixel32(740 + lane * 112 + 56, 170 + 56) & 0xFFFFFF;
    int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    SCOPED_TRACE("lane " + std::to_string(lane));
    switch (lane) {
      case 0: EXPECT_GT(std::min(r, b), g + 60) << "violet"; break;
      case 1: EXPECT_GT(b, r + 60) << "blue"; break;
      case 2: EXPECT_GT(g, std::max(r, b) + 30) << "green"; break;
      case 3: EXPECT_GT(r, std::max(g, b) + 60) << "red"; break;
    }
  }
  int covered = 0;
  for (int y = 0; y < kHeight; y += 2) {
    for (int x = 0; x < kWidth; x += 2) covered += (shot->getPixel32(x, y) & 0xFFFFFF) != 0x203040;
  }
  EXPECT_GT(covered, kWidth * kHeight / 4 / 8);

  expectMatchesGoldenImage(pixels, *shot, goldenPath());
}

}  // namespace
}  // namespace assetpack_test
