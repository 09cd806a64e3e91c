// The same scenes drawn in the two render modes: tile mode through the GL
// renderer (Mesa's software renderer under Xvfb), blit mode into the cameras'
// buffers and put on screen by the CPU path a window without GL uses. The
// two pictures must agree everywhere except along edges, where the two
// rasterisers (and blit mode's scaling of a whole buffer) may place a pixel
// differently.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CameraGoldenFixture.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "display/RowBandPool.h"
#include "display/SoftwareStageRenderer.h"
#include "display/Stage.h"
#include "host/Image.h"
#include "runtime/File.h"
#include "tests/runtime/TestFolders.h"
#include "tools/assetpack/PngWriter.h"

namespace brindlekit::camera_test {
namespace {

constexpr int kWidth = 384;
constexpr int kHeight = 128;
constexpr uint32_t kBlitSceneBackground = 0x000000;
constexpr int kTolerance = 8;

// A sheet of two frames: the quadrants, and a trimmed yellow square whose
// atlas entry puts it 2 pixels into a 16 × 16 frame.
rt::Ref<display::BitmapData> sheet() {
  auto bmp = rt::make<display::BitmapData>(32, 16, true, 0u);
  bmp->copyPixels(*quadrants(), display::Rectangle(0, 0, 16, 16), display::Point(0, 0));
  bmp->fillRect(display::Rectangle(16, 0, 12, 12), 0xFFFFFF00u);
  bmp->fillRect(display::Rectangle(16, 0, 12, 3), 0xFF804000u);
  return bmp;
}

constexpr const char* kSheetAtlas = R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="sheet.png">
  <SubTexture name="plain0000" x="0" y="0" width="16" height="16"/>
  <SubTexture name="trimmed0000" x="16" y="0" width="12" height="12" frameX="-2" frameY="-2" frameWidth="16" frameHeight="16"/>
</TextureAtlas>)";

// Whether the picture around (x, y), within `radius`, holds another colour:
// where a rasteriser's rounding may show.
bool nearEdge(const std::vector<uint32_t>& picture, int x, int y, int radius) {
  const uint32_t here = picture[y * kWidth + x];
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kHeight) continue;
      if (channelDifference(picture[ny * kWidth + nx], here) > kTolerance) return true;
    }
  }
  return false;
}

struct Comparison {
  int inside = 0;  // differing pixels in areas of one colour: real faults
  int onEdges = 0;
};

Comparison compare(const std::vector<uint32_t>& tile, const std::vector<uint32_t>& blit, int radius) {
  Comparison result;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (channelDifference(tile[y * kWidth + x], blit[y * kWidth + x]) <= kTolerance) continue;
      if (nearEdge(tile, x, y, radius) || nearEdge(blit, x, y, radius)) {
        ++result.onEdges;
      } else {
        ++result.inside;
      }
    }
  }
  return result;
}

class TileAndBlitGoldenTest : public CameraGoldenFixture<kWidth, kHeight> {
 protected:
  void TearDown() override {
    dropScene();
    BkObject::defaultPixelPerfectPosition = false;
    CameraGoldenFixture::TearDown();
  }

  void setMode(bool blit) {
    BkG::renderBlit = blit;
    BkG::renderTile = !blit;
    BkObject::defaultPixelPerfectPosition = blit;
  }

  rt::Ref<BkSprite> sprite(double x, double y) {
    auto s = rt::make<BkSprite>(x, y);
    s->set_frames(frames_);
    s->set_frame(frames_->getByName("plain0000"));
    sprites_.push_back(s);
    return s;
  }

  // Three 128 × 128 cameras side by side, at zoom 1, 2 and 0.5, each showing
  // the same sprites: plain, a trimmed atlas frame, mirrored and scaled,
  // tinted and translucent, and turned. The zoomed-in camera flashes at half
  // strength, the zoomed-out one shows its fade half way.
  void buildScene(bool blit) {
    setMode(blit);
    container_ = rt::make<display::Sprite>();
    BkG::cameras->container = container_;
    auto plain = rt::make<BkCamera>(0, 0, 128, 128, 1);
    auto zoomedIn = rt::make<BkCamera>(128, 0, 128, 128, 1);
    auto zoomedOut = rt::make<BkCamera>(256, 0, 128, 128, 1);
    BkG::cameras->reset(plain);
    BkG::cameras->add(zoomedIn);
    BkG::cameras->add(zoomedOut);
    zoomedIn->set_zoom(2);
    zoomedOut->set_zoom(0.5);
    plain->bgColor = 0xFF203040u;
    zoomedIn->bgColor = 0xFF402020u;
    zoomedOut->bgColor = 0xFF204020u;
    zoomedIn->flash(0xFFFFFFFFu, 1);
    zoomedOut->fade(0xFF0000FFu, 1);

    graphic_ = BkGraphic::fromBitmapData(sheet(), true, std::nullopt, false);
    frames_ = BkAtlasFrames::fromSparrow(graphic_, std::string(kSheetAtlas));

    sprite(8, 8);
    auto trimmed = sprite(32, 8);
    trimmed->set_frame(frames_->getByName("trimmed0000"));
    auto mirrored = sprite(64, 16);
    mirrored->scale->set(2, 2);
    mirrored->set_flipX(true);
    auto tinted = sprite(8, 64);
    tinted->set_color(0xFF80FF);
    tinted->set_alpha(0.75);
    auto turned = sprite(64, 72);
    turned->set_angle(30);

    BkG::cameras->update(0.5);
    BkG::cameras->lock();
    for (auto& s : sprites_) s->draw();
    BkG::cameras->render();
    BkG::cameras->unlock();
  }

  void dropScene() {
    for (auto& s : sprites_) s->destroy();
    sprites_.clear();
    frames_ = nullptr;
    if (graphic_) graphic_->destroy();
    graphic_ = nullptr;
    if (BkG::cameras) {
      BkG::cameras->reset();
      BkG::cameras->container = nullptr;
    }
    container_ = nullptr;
  }

  std::vector<uint32_t> drawnInTileMode() {
    buildScene(false);
    std::vector<uint32_t> pixels = GoldenWindow::drawAlone(container_, kWidth, kHeight, kBlitSceneBackground);
    dropScene();
    return pixels;
  }

  // As a window without GL shows the stage.
  std::vector<uint32_t> drawnInBlitMode() {
    buildScene(true);
    auto stage = rt::make<display::Stage>(kWidth, kHeight);
    stage->addChild(container_);
    display::SoftwareStageRenderer renderer;
    renderer.render(*stage, kWidth, kHeight, kBlitSceneBackground, *(*GoldenWindow::app)->window());
    stage->removeChild(container_);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) pixels[y * kWidth + x] = renderer.frame()->getPixel32(x, y) & 0xFFFFFFu;
    }
    dropScene();
    return pixels;
  }

  rt::Ref<display::Sprite> container_;
  rt::Ref<BkGraphic> graphic_;
  rt::Ref<BkAtlasFrames> frames_;
  std::vector<rt::Ref<BkSprite>> sprites_;
};

TEST_F(TileAndBlitGoldenTest, SpritesOnPlainZoomedAndFadingCamerasLookTheSameInBothModes) {
  std::vector<uint32_t> tile = drawnInTileMode();
  for (uint32_t& p : tile) p &= 0xFFFFFFu;
  const std::vector<uint32_t> blit = drawnInBlitMode();

  // Blit mode scales a zoomed camera's whole buffer with smoothing, which
  // softens an edge over two window pixels either side.
  const Comparison found = compare(tile, blit, 2);
  EXPECT_EQ(found.inside, 0) << "pixels away from any edge differ between the modes";
  EXPECT_LE(found.onEdges, kWidth * kHeight / 20);

  // The pictures show what the scene holds, in either mode: the plain
  // sprite's quadrants at (8, 8) on the first camera, the trimmed frame's
  // yellow 2 pixels into its box, and the mirrored sprite's green quadrant
  // on its left.
  for (const std::vector<uint32_t>* picture : {static_cast<const std::vector<uint32_t>*>(&tile), &blit}) {
    SCOPED_TRACE(picture == &tile ? "tile mode" : "blit mode");
    auto at = [&](int x, int y) { return (*picture)[y * kWidth + x]; };
    EXPECT_EQ(at(12, 12), 0xFF0000u);
    EXPECT_EQ(at(20, 20), 0xFFFFFFu);
    EXPECT_EQ(at(33, 9), 0x203040u);
    EXPECT_EQ(at(40, 16), 0xFFFF00u);
    EXPECT_EQ(at(60, 12), 0x00FF00u);  // the sprite scaled 2 about its centre (72, 24), mirrored
    EXPECT_EQ(at(4, 4), 0x203040u);
  }
}

// The blit-mode picture of the scene, pixel for pixel, against the one the
// plain per-pixel paths drew when the reference was stored: with the CPU
// renderer's bands off, and on with every operation split however small.
// Set BEATWICK_UPDATE_GOLDEN=1 to store the picture anew after a deliberate
// change (then look at it before committing).
TEST_F(TileAndBlitGoldenTest, BlitModePictureIsTheStoredOneWithAndWithoutBands) {
  // Found from the binary's own place when it is started by hand, from any folder.
  const std::filesystem::path path = testsupport::sourceTree() / "tests/brindlekit/camera/golden/blit_camera_scene.png";
  for (bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "bands on threads" : "one thread");
    display::RowBandPool::setEnabled(threaded);
    display::RowBandPool::setSmallestSplit(0);
    const std::vector<uint32_t> blit = drawnInBlitMode();
    display::RowBandPool::setEnabled(true);
    display::RowBandPool::setSmallestSplit(display::RowBandPool::kDefaultSmallestSplit);
    auto picture = rt::make<display::BitmapData>(kWidth, kHeight, false, 0xFF000000u);
    for (int i = 0; i < kWidth * kHeight; ++i) picture->setPixel32(i % kWidth, i / kWidth, blit[i]);
    if (std::getenv("BEATWICK_UPDATE_GOLDEN")) {
      const std::vector<uint8_t> png = assetpack::encodePng(*picture);
      rt::File::saveContent(path.string(), std::string(png.begin(), png.end()));
      continue;
    }
    ASSERT_TRUE(std::filesystem::exists(path))
        << path << " is missing (the repository is found from the binary's folder, or named in BEATWICK_SOURCE_DIR)";
    const std::string bytes = rt::File::getContent(path.string());
    const auto stored = host::Image::decodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), path.string());
    ASSERT_EQ(stored->width(), kWidth);
    ASSERT_EQ(stored->height(), kHeight);
    int differing = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
      differing += (stored->argbAt(i % kWidth, i / kWidth) & 0xFFFFFFu) != blit[i];
    }
    EXPECT_EQ(differing, 0) << "pixels differ from the stored blit-mode picture";
  }
}

}  // namespace
}  // namespace brindlekit::camera_test
