// The trail area's stamps and fading, and the skewed sprite's shear.
#include <cmath>
#include <vector>

#include "AddonsTestSupport.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/addons/effects/BkSkewedSprite.h"
#include "brindlekit/addons/effects/BkTrailArea.h"
#include "display/BitmapData.h"

namespace brindlekit::addons_test {
namespace {

using TrailAreaTest = EngineTest;

// An opaque square, so a fresh stamp of it has alpha 255. The colour plays no part, as the tests
// read only alpha.
rt::Ref<BkSprite> square(double x, double y, int size = 4) {
  auto sprite = rt::make<BkSprite>(x, y);
  sprite->loadGraphic(rt::make<display::BitmapData>(size, size, true, 0xFFFF0000u));
  return sprite;
}

// Pixels are ARGB, so the shift leaves just the top byte, 0 to 255.
uint32_t alphaAt(const BkTrailArea& area, int x, int y) { return area._areaPixels->getPixel32(x, y) >> 24; }

TEST_F(TrailAreaTest, SizesAndTheirBitmaps) {
  // Without a size the area takes the game's full 1280 x 720.
  auto full = rt::make<BkTrailArea>();
  EXPECT_EQ(full->get_width(), 1280);
  EXPECT_EQ(full->get_height(), 720);
  EXPECT_EQ(full->_areaPixels->width(), 1280);
  EXPECT_EQ(full->get_pixels(), full->_areaPixels);

  auto area = rt::make<BkTrailArea>(0, 0, 20, 10);
  rt::Ref<display::BitmapData> first = area->_areaPixels;
  // Setting the size it already has must keep the bitmap, and with it the trail drawn so far.
  area->setSize(20, 10);
  EXPECT_EQ(area->_areaPixels, first);
  area->set_width(30);
  EXPECT_EQ(area->_areaPixels->width(), 30);
  EXPECT_EQ(area->_areaPixels->height(), 10);
  // Zero means the game's size here too, not an empty bitmap.
  area->set_height(0);
  EXPECT_EQ(area->get_height(), 720);
  area->destroy();
  full->destroy();
}

TEST_F(TrailAreaTest, StampsEveryDelayAndFades) {
  // The area stands at (10, 10), so the member at (20, 15) is stamped at (10, 5) in the area's own
  // pixels. The factor is 0.8 and the delay is two draws.
  auto area = rt::make<BkTrailArea>(10, 10, 40, 20, 0.8, 2);
  auto member = square(20, 15);
  area->add(member);
  std::vector<uint32_t> alphas;
  for (int draw = 0; draw < 6; ++draw) {
    area->draw();
    alphas.push_back(alphaAt(*area, 10, 5));
    // x = 100 lies beyond the area's right edge at 10 + 40 = 50.
    if (draw == 1) member->set_x(100);  // leaves the area: only fading from now on
  }
  // Stamped on the second draw; faded by 0.8 at every later stamp.
  EXPECT_EQ(alphas, (std::vector<uint32_t>{0, 255, 255, 204, 204, 163}));

  area->resetTrail();
  EXPECT_EQ(alphaAt(*area, 10, 5), 0u);
  // An offset of -255 takes even a fully opaque old pixel to 0, so nothing of the previous trail
  // survives a stamp.
  area->alphaOffset = -255;
  member->set_x(20);
  area->delay = 1;
  area->draw();
  EXPECT_EQ(alphaAt(*area, 10, 5), 255u);  // cleared, then stamped
  area->destroy();
}

TEST_F(TrailAreaTest, WhichMembersLeaveAStamp) {
  auto area = rt::make<BkTrailArea>(0, 0, 40, 20, 0.8, 1, true);
  auto hidden = square(2, 2);
  hidden->visible = false;
  auto gone = square(20, 2);
  gone->exists = false;
  auto offsetOne = square(12, 2);
  // The stamp starts at 12 - 2 = 10 and covers columns 10 to 13, which leaves column 14 clear.
  offsetOne->offset->set(2, 0);
  area->add(hidden);
  area->add(gone);
  area->add(offsetOne);
  area->draw();
  EXPECT_EQ(alphaAt(*area, 3, 3), 255u);   // invisible but existing
  EXPECT_EQ(alphaAt(*area, 21, 3), 0u);    // not existing
  EXPECT_EQ(alphaAt(*area, 10, 3), 255u);  // the offset moves the stamp left
  EXPECT_EQ(alphaAt(*area, 14, 3), 0u);
  area->destroy();
}

TEST_F(TrailAreaTest, TransformedStampsScaleAndTurnAboutTheOrigin) {
  auto area = rt::make<BkTrailArea>(0, 0, 40, 40, 0.8, 1);
  auto member = square(10, 10, 4);
  member->scale->set(2, 2);  // about the centre (2, 2): covers 8 .. 16
  area->add(member);
  area->draw();
  EXPECT_EQ(alphaAt(*area, 8, 8), 255u);
  EXPECT_EQ(alphaAt(*area, 15, 15), 255u);
  // The covered range is half open: the square ends before 16, so 15 is its last pixel.
  EXPECT_EQ(alphaAt(*area, 16, 16), 0u);
  EXPECT_EQ(alphaAt(*area, 7, 7), 0u);

  area->resetTrail();
  member->scale->set(1, 1);
  member->set_angle(45);
  // Turned by 45 degrees about its centre, the square would leave its corner pixels clear; finding
  // them opaque shows that `angle` was not applied.
  member->bakedRotationAngle = 10;  // a baked rotation is not turned again
  area->draw();
  EXPECT_EQ(alphaAt(*area, 10, 10), 255u);
  EXPECT_EQ(alphaAt(*area, 13, 13), 255u);
  area->destroy();
}

using SkewedSpriteTest = EngineTest;

TEST_F(SkewedSpriteTest, ShearAfterScaleAboutTheOrigin) {
  BkG::renderTile = true;
  auto camera = rt::make<BkCamera>(0, 0, 200, 200);
  auto sprite = rt::make<BkSkewedSprite>(50, 20);
  sprite->loadGraphic(rt::make<display::BitmapData>(20, 20, true, 0xFFFFFFFFu));
  sprite->origin->set(0, 0);
  // Even with no skew set the sprite refuses the simple path, so its matrix code is used.
  EXPECT_FALSE(sprite->isSimpleRender(camera.get()));

  // Returns where a point of the sprite's own picture lands. The position is written to `_point`
  // before each `drawComplex`, and the resulting matrix is then applied by hand.
  auto place = [&](double localX, double localY) {
    sprite->_point->set(50, 20);
    sprite->drawComplex(camera.get());
    const display::Matrix& m = sprite->_matrix;
    return std::pair<double, double>{m.a * localX + m.c * localY + m.tx, m.b * localX + m.d * localY + m.ty};
  };
  EXPECT_EQ(place(0, 10), (std::pair<double, double>{50, 30}));
  // tan 45 is 1, so a point 10 below the origin moves 10 sideways and keeps its height.
  sprite->skew->set(45, 0);
  const auto sheared = place(0, 10);
  EXPECT_NEAR(sheared.first, 60, 1e-9);  // moved 10 to the right
  EXPECT_NEAR(sheared.second, 30, 1e-9);
  sprite->skew->set(0, 45);
  const auto down = place(10, 0);
  EXPECT_NEAR(down.first, 60, 1e-9);
  EXPECT_NEAR(down.second, 30, 1e-9);  // moved 10 down

  // An exposed matrix replaces turn and shear; it acts after the scale.
  sprite->set_angle(90);
  // The local x of 10 doubles to 20 and the exposed matrix then adds 5, giving 75. The angle of 90
  // and the skew left from above must have no effect.
  sprite->scale->set(2, 2);
  sprite->matrixExposed = true;
  sprite->transformMatrix = display::Matrix(1, 0, 0, 1, 5, 0);
  const auto exposed = place(10, 0);
  EXPECT_NEAR(exposed.first, 50 + 20 + 5, 1e-9);
  EXPECT_NEAR(exposed.second, 20, 1e-9);

  // A baked rotation is not turned again, but the shear still applies.
  sprite->matrixExposed = false;
  sprite->scale->set(1, 1);
  // The angle is still 90 from the step above, so landing at the plain sheared place shows that it
  // was skipped.
  sprite->bakedRotationAngle = 5;
  sprite->skew->set(45, 0);
  const auto baked = place(0, 10);
  EXPECT_NEAR(baked.first, 60, 1e-9);
  EXPECT_NEAR(baked.second, 30, 1e-9);
  sprite->destroy();
  camera->destroy();
}

}  // namespace
}  // namespace brindlekit::addons_test
