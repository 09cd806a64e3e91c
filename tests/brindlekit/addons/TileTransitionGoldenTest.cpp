// A tile transition caught half-way, drawn through the engine's cameras on
// real GL (Mesa's software renderer under Xvfb), against a golden image
// painted here from the tile rule itself: each tile's current frame of the
// diamond strip, tinted with the transition's colour, at its grid place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "brindlekit/addons/transition/Transition.h"
#include "brindlekit/addons/transition/TransitionStatus.h"
#include "brindlekit/addons/transition/TransitionTiles.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/camera/CameraGoldenFixture.h"
#include "display/Stage.h"

namespace brindlekit::camera_test {
namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 64;
constexpr uint32_t kBackground = 0x203040;
constexpr uint32_t kTint = 0x3366CC;

class TileTransitionGoldenTest : public CameraGoldenFixture<kWidth, kHeight> {};

// Whether pixel (x, y) of a 32 x 32 tile is opaque in diamond frame k.
bool diamondOpaque(int frame, int x, int y) {
  if (frame <= 0) return false;
  if (frame >= 16) return true;
  return std::abs(x - 15.5) + std::abs(y - 15.5) <= 2 * frame - 1;
}

TEST_F(TileTransitionGoldenTest, HalfWayThroughACoveringWave) {
  auto container = rt::make<display::Sprite>();
  BkG::cameras->container = container;
  auto view = rt::make<BkCamera>(0, 0, kWidth, kHeight, 1);
  BkG::cameras->reset(view);
  BkG::cameras->set_bgColor(0xFF000000u | kBackground);

  auto data = rt::make<TransitionData>("tiles", 0xFF000000u | kTint, 0.4, rt::make<BkPoint>(1, 0), nullptr,
                                       rt::make<BkRect>(0, 0, kWidth, kHeight));
  auto transition = rt::make<Transition>(data);
  transition->setStatus(TransitionStatus::EMPTY);
  transition->start(TransitionStatus::IN);
  // 0.1 s per column, run at twice the rate: after 0.1 s of steps the first
  // column is well into its growth, the last has not started.
  for (int i = 0; i < 5; ++i) transition->update(0.02);

  auto* tiles = static_cast<TransitionTiles*>(transition->_effect.get());
  std::vector<int> frames;
  for (int i = 0; i < tiles->_grpSprites->length; ++i) {
    frames.push_back(tiles->_grpSprites->at(i)->animation->get_frameIndex());
  }
  ASSERT_EQ(frames.size(), 8u);
  EXPECT_GT(frames[0], 3);
  EXPECT_LT(frames[0], 16);
  EXPECT_EQ(frames[3], 0);
  EXPECT_EQ(frames[0], frames[4]);  // a column moves together

  BkG::cameras->update(0);
  BkG::cameras->lock();
  transition->draw();
  BkG::cameras->render();
  BkG::cameras->unlock();

  const std::vector<uint32_t> gl = GoldenWindow::drawAlone(container, kWidth, kHeight, kBackground);

  auto expected = rt::make<display::BitmapData>(kWidth, kHeight, false, 0xFF000000u | kBackground);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 4; ++col) {
      const int frame = frames[row * 4 + col];
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
          if (diamondOpaque(frame, x, y)) expected->setPixel32(col * 32 + x, row * 32 + y, 0xFF000000u | kTint);
        }
      }
    }
  }
  EXPECT_LE(outlierCount(gl, *expected, kWidth, kHeight), 8);
  // The centre of the first tile is covered in the colour; the last column is not.
  EXPECT_EQ(gl[16 * kWidth + 16] & 0xFFFFFF, kTint);
  EXPECT_EQ(gl[16 * kWidth + 112] & 0xFFFFFF, kBackground);

  transition->destroy();
  BkG::cameras->container = nullptr;
}

}  // namespace
}  // namespace brindlekit::camera_test
