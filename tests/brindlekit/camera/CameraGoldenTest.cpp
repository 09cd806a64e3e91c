// The engine's whole drawing path on real GL (Mesa's software renderer under
// Xvfb): a rotated, tinted, translucent sprite on a zoomed camera and on a
// tinted second camera, against a golden image drawn by the CPU renderer from
// plain bitmaps placed with matrices worked out here from the camera
// geometry, not taken from the camera code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "CameraGoldenFixture.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/tile/BkGraphicsShader.h"
#include "display/Bitmap.h"
#include "display/Stage.h"

namespace brindlekit::camera_test {
namespace {

constexpr int kSize = 128;
constexpr uint32_t kBackground = 0x203040;

// The window is twice the game's size: the cameras cover its quarters.
class CameraGoldenTest : public CameraGoldenFixture<kSize, kSize, 64, 64> {};

// Where the golden bitmap goes: the sprite's own transform (pivot at its
// origin, turned, at its screen position) followed by the camera's, a zoom
// about the camera's centre and its place in the window.
display::Matrix goldenMatrix(double angle, double pivotX, double pivotY, double zoom, double camX, double camY,
                             double camSize) {
  display::Matrix m;
  m.translate(-8, -8);
  m.rotate(angle * std::numbers::pi / 180);
  m.translate(pivotX, pivotY);
  const double half = camSize / 2;
  m.translate(-half, -half);
  m.scale(zoom, zoom);
  m.translate(half + camX, half + camY);
  return m;
}

TEST_F(CameraGoldenTest, RotatedTintedZoomedSpriteOnTwoCameras) {
  // Camera A: the top-left quarter of the window, zoomed to 2 about its centre.
  // Camera B: the bottom-right quarter at zoom 1, tinted (blue halved).
  auto container = rt::make<display::Sprite>();
  BkG::cameras->container = container;
  auto zoomed = rt::make<BkCamera>(0, 0, 64, 64, 1);
  auto tinted = rt::make<BkCamera>(64, 64, 64, 64, 1);
  BkG::cameras->reset(zoomed);
  BkG::cameras->add(tinted);
  zoomed->set_zoom(2);
  tinted->set_color(0xFFFFFF80u);
  BkG::cameras->set_bgColor(0xFF102030u);

  auto g = BkGraphic::fromBitmapData(quadrants(), true, std::nullopt, false);
  auto sprite = rt::make<BkSprite>(24, 20, g);
  sprite->set_angle(30);
  sprite->set_color(0xFF80FF);  // green halved
  sprite->set_alpha(0.75);

  BkG::cameras->update(0);
  BkG::cameras->lock();
  sprite->draw();
  BkG::cameras->render();
  BkG::cameras->unlock();

  const std::vector<uint32_t> gl = GoldenWindow::drawAlone(container, kSize, kSize, kBackground);

  // The golden image: background, each camera's rectangle filled with the
  // background colour, and the sprite as a plain transformed bitmap clipped
  // to the camera.
  auto golden = rt::make<display::Stage>(kSize, kSize);
  const double pivotX = 24 + 8, pivotY = 20 + 8;
  struct View {
    double x, y, zoom;
    display::ColorTransform tint;
  };
  for (const View& view : {View{0, 0, 2, display::ColorTransform()},
                           View{64, 64, 1, display::ColorTransform(1, 1, 128 / 255.0, 1)}}) {
    auto clip = rt::make<display::Sprite>();
    clip->setX(view.x);
    clip->setY(view.y);
    clip->setScrollRect(display::Rectangle(0, 0, 64, 64));
    // The camera's tint reaches its fills; the batch shader replaces the
    // display object's colour transform with the sprites' own, so the
    // sprite itself is not tinted by the camera.
    auto background = rt::make<display::Sprite>();
    background->setColorTransform(view.tint);
    background->graphics()->beginFill(0x102030, 1);
    background->graphics()->drawRect(0, 0, 64, 64);
    background->graphics()->endFill();
    clip->addChild(background);
    auto bitmap = rt::make<display::Bitmap>(quadrants());
    bitmap->setLocalMatrix(goldenMatrix(30, pivotX, pivotY, view.zoom, 0, 0, 64));
    bitmap->setColorTransform(display::ColorTransform(1, 128 / 255.0, 1, 0.75));
    clip->addChild(bitmap);
    golden->addChild(clip);
  }
  auto expected = rt::make<display::BitmapData>(kSize, kSize, false, 0xFF000000u | kBackground);
  expected->draw(*golden);

  const int outliers = outlierCount(gl, *expected, kSize, kSize);
  EXPECT_LE(outliers, 40);  // pixels along slanted edges may round the other way

  // Spot checks that do not depend on the reference renderer: the white
  // quadrant's centre on each camera, tinted and at 0.75 over the background.
  auto blend = [](int colour, int background) { return static_cast<int>(std::lround(colour * 0.75 + background * 0.25)); };
  auto centre = [&](double zoom, double camX, double camY) {
    display::Point p = goldenMatrix(30, pivotX, pivotY, zoom, camX, camY, 64).transformPoint(12, 12);
    return gl[static_cast<int>(p.y) * kSize + static_cast<int>(p.x)] & 0xFFFFFF;
  };
  const uint32_t onZoomed = centre(2, 0, 0);
  EXPECT_NEAR(int(onZoomed >> 16), blend(255, 0x10), 3);
  EXPECT_NEAR(int((onZoomed >> 8) & 0xFF), blend(128, 0x20), 3);
  EXPECT_NEAR(int(onZoomed & 0xFF), blend(255, 0x30), 3);
  const uint32_t onTinted = centre(1, 64, 64);
  EXPECT_NEAR(int(onTinted & 0xFF), blend(255, 0x30 * 128 / 255), 3);  // only the background's blue is halved
  EXPECT_NEAR(int(onTinted >> 16), blend(255, 0x10), 3);

  sprite->destroy();
  g->destroy();
  BkG::cameras->container = nullptr;
}

// The default sprite shader under another name: same sources, but as a
// shader of its own it is always drawn by its own program.
class SameSourcesShader : public BkGraphicsShader {
 public:
  void construct() override {
    glVertexSource = vertexSource();
    glFragmentSource = fragmentSource();
    BkGraphicsShader::construct();
  }
};

TEST_F(CameraGoldenTest, PlainAndTintedSpritesLookTheSameInTheShortForm) {
  // Sprites the renderer may draw as texel × colour (plain, tinted, faded, on
  // a faded and tinted camera) and ones it may not (a colour offset, a
  // brightening multiplier), each drawn once with the graphic's own shader and
  // once with an equal shader of their own, which never takes the short form.
  auto container = rt::make<display::Sprite>();
  BkG::cameras->container = container;
  auto whole = rt::make<BkCamera>(0, 0, 128, 128, 1);
  BkG::cameras->reset(whole);
  whole->set_alpha(0.8);
  whole->set_color(0xFFC0FFFFu);
  BkG::cameras->set_bgColor(0xFF102030u);
  auto g = BkGraphic::fromBitmapData(quadrants(), true, std::nullopt, false);
  std::vector<rt::Ref<BkSprite>> sprites;
  for (int i = 0; i < 6; ++i) {
    auto sprite = rt::make<BkSprite>(8 + (i % 3) * 40, 12 + (i / 3) * 56, g);
    sprite->scale->set(1.5, 1.5);
    sprite->set_angle(i * 25);
    sprites.push_back(sprite);
  }
  sprites[1]->set_color(0x80FF40);
  sprites[2]->set_alpha(0.4);
  sprites[3]->set_color(0x20C0FF);
  sprites[3]->set_alpha(0.7);
  sprites[4]->setColorTransform(1, 1, 1, 1, 40, 0, -30, 0);
  sprites[5]->setColorTransform(1.5, 0.5, 1, 0.9);

  auto draw = [&](const rt::Ref<rt::Object>& shader) {
    for (auto& sprite : sprites) sprite->shader = shader;
    BkG::cameras->update(0);
    BkG::cameras->lock();
    for (auto& sprite : sprites) sprite->draw();
    BkG::cameras->render();
    BkG::cameras->unlock();
    return GoldenWindow::drawAlone(container, kSize, kSize, kBackground);
  };
  const auto shortForm = draw(nullptr);
  const auto ownProgram = draw(rt::make<SameSourcesShader>());
  int different = 0;
  for (std::size_t i = 0; i < shortForm.size(); ++i) different += channelDifference(shortForm[i], ownProgram[i]) > 1;
  EXPECT_EQ(different, 0);
  // The tinted sprite is there and tinted: its white quadrant shows the tint.
  const display::Point white = [&] {
    display::Matrix m;
    m.translate(-8, -8);
    m.scale(1.5, 1.5);
    m.rotate(25 * std::numbers::pi / 180);
    m.translate(48 + 8, 12 + 8);
    return m.transformPoint(12, 12);
  }();
  const uint32_t tinted = shortForm[static_cast<int>(white.y) * kSize + static_cast<int>(white.x)];
  EXPECT_GT(int((tinted >> 8) & 0xFF), int(tinted & 0xFF) + 60);  // green stays, blue mostly goes

  for (auto& sprite : sprites) sprite->destroy();
  g->destroy();
  BkG::cameras->container = nullptr;
}

}  // namespace
}  // namespace brindlekit::camera_test
