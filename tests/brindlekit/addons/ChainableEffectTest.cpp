// The wave effect's pictures (rows moved along the wave, widened bitmaps, the
// START and END parts) and the effect sprite that shows a target through a
// chain of effects.
#include <cmath>
#include <numbers>
#include <vector>

#include "AddonsTestSupport.h"
#include "brindlekit/addons/effects/chainable/BkEffectSprite.h"
#include "brindlekit/addons/effects/chainable/BkWaveEffect.h"
#include "display/BitmapData.h"

namespace brindlekit::addons_test {
namespace {

using ChainableEffectTest = EngineTest;
constexpr double kHalfPi = std::numbers::pi / 2;

// Rows of one opaque colour each, `width` wide: row r is 0xFF000000 | (r + 1).
rt::Ref<display::BitmapData> stripes(int width, int rows) {
  auto bitmap = rt::make<display::BitmapData>(width, rows, true, 0);
  for (int r = 0; r < rows; ++r) bitmap->fillRect(display::Rectangle(0, r, width, 1), 0xFF000000u | (r + 1));
  return bitmap;
}

// The first column of row `row` that holds the row's colour, or -1. Rows
// land on whole pixels (the copy floors), and the engine's quick sine stops a
// hair short of 1 at its peak, so wave positions are compared within a pixel.
int rowStart(const display::BitmapData& bitmap, int row) {
  for (int x = 0; x < bitmap.width(); ++x) {
    if (bitmap.getPixel32(x, row) == (0xFF000000u | (row + 1))) return x;
  }
  return -1;
}

TEST_F(ChainableEffectTest, WaveSizesAndOffsets) {
  struct Case {
    BkWaveDirection direction;
    int strength;
    int width, height;
    double offsetX, offsetY;
  };
  for (const Case& c : std::vector<Case>{{BkWaveDirection::HORIZONTAL, 10, 84, 32, -10, 0},
                                         {BkWaveDirection::VERTICAL, 10, 64, 52, 0, -10},
                                         {BkWaveDirection::HORIZONTAL, 0, 64, 32, 0, 0}}) {
    auto wave = rt::make<BkWaveEffect>(BkWaveMode::ALL, c.strength, 0.5, 3, 5, c.direction);
    auto source = stripes(64, 32);
    rt::Ref<display::BitmapData> out = wave->apply(source);
    EXPECT_TRUE(source->disposed());
    EXPECT_EQ(out->width(), c.width);
    EXPECT_EQ(out->height(), c.height);
    EXPECT_EQ(wave->offset->x(), c.offsetX);
    EXPECT_EQ(wave->offset->y(), c.offsetY);
    if (c.strength == 0) {
      for (int row = 0; row < 32; ++row) EXPECT_EQ(rowStart(*out, row), 0) << row;
    }
    wave->destroy();
  }
}

TEST_F(ChainableEffectTest, RowsFollowTheWave) {
  // A wavelength so long that the rows share one phase: the time alone moves them.
  auto wave = rt::make<BkWaveEffect>(BkWaveMode::ALL, 3, 0.5, 1, 100000);
  EXPECT_EQ(rowStart(*wave->apply(stripes(4, 2)), 0), 3);  // sine 0: the middle
  wave->update(kHalfPi);                                   // speed 1: phase pi/2
  EXPECT_NEAR(rowStart(*wave->apply(stripes(4, 2)), 0), 6, 1);
  wave->_time = -kHalfPi;
  EXPECT_NEAR(rowStart(*wave->apply(stripes(4, 2)), 0), 0, 1);

  // Half a turn between even and odd rows.
  wave->_time = kHalfPi;
  EXPECT_EQ(wave->set_interlaceOffset(0.5), 0.5);
  rt::Ref<display::BitmapData> interlaced = wave->apply(stripes(4, 4));
  EXPECT_NEAR(rowStart(*interlaced, 0), 6, 1);
  EXPECT_NEAR(rowStart(*interlaced, 1), 0, 1);
  EXPECT_NEAR(rowStart(*interlaced, 2), 6, 1);
  EXPECT_EQ(wave->set_interlaceOffset(1.5), 1);
  EXPECT_EQ(wave->set_interlaceOffset(-0.2), 0);

  // A smaller bitmap after a larger one comes back at the larger size.
  wave->apply(stripes(40, 40));
  rt::Ref<display::BitmapData> small = wave->apply(stripes(4, 2));
  EXPECT_EQ(small->width(), 46);
  EXPECT_EQ(small->height(), 40);
  wave->destroy();
}

TEST_F(ChainableEffectTest, StartAndEndWaveOnlyTheirPart) {
  auto start = rt::make<BkWaveEffect>(BkWaveMode::START, 4, 0.5, 1, 100000);
  start->_time = kHalfPi;
  rt::Ref<display::BitmapData> top = start->apply(stripes(4, 100));
  EXPECT_NEAR(rowStart(*top, 0), 8, 1);   // full amplitude at the top
  EXPECT_NEAR(rowStart(*top, 25), 6, 1);  // half way to the centre: half the amplitude
  for (int row : {51, 75, 99}) EXPECT_EQ(rowStart(*top, row), 4) << row;

  auto end = rt::make<BkWaveEffect>(BkWaveMode::END, 4, 0.5, 1, 100000);
  end->_time = kHalfPi;
  rt::Ref<display::BitmapData> bottom = end->apply(stripes(4, 100));
  for (int row : {0, 25, 49, 50}) EXPECT_EQ(rowStart(*bottom, row), 4) << row;
  EXPECT_NEAR(rowStart(*bottom, 75), 6, 1);
  EXPECT_NEAR(rowStart(*bottom, 99), 8, 1);  // 0.98 of the amplitude
  start->destroy();
  end->destroy();
}

TEST_F(ChainableEffectTest, TheFastSine) {
  const std::vector<std::pair<double, double>> values = {
      {0, 0}, {kHalfPi, 1}, {-kHalfPi, -1}, {std::numbers::pi, 0}, {3 * kHalfPi, -1}, {5 * kHalfPi, 1}};
  for (const auto& [angle, sine] : values) EXPECT_NEAR(BkWaveEffect::fastSin(angle), sine, 1e-6) << angle;
}

class EffectSpriteTest : public ChainableEffectTest {
 protected:
  rt::Ref<BkSprite> target = rt::make<BkSprite>(0, 0);
  void SetUp() override {
    ChainableEffectTest::SetUp();
    target->loadGraphic(stripes(8, 8));
  }
};

TEST_F(EffectSpriteTest, ShowsTheTargetThroughTheChain) {
  auto wave = rt::make<BkWaveEffect>(BkWaveMode::ALL, 2, 0.5, 1, 100000);
  auto idle = rt::make<BkWaveEffect>(BkWaveMode::ALL, 5, 0.5, 1, 100000);
  idle->active = false;
  auto sprite = rt::make<BkEffectSprite>(target, BkEffectSprite::Effects{wave, nullptr, idle});
  sprite->setPosition(100, 50);
  sprite->update(kHalfPi);
  EXPECT_DOUBLE_EQ(wave->_time, kHalfPi);
  EXPECT_DOUBLE_EQ(idle->_time, 0);  // inactive: not updated
  sprite->draw();
  rt::Ref<display::BitmapData> shown = sprite->get_pixels();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width(), 12);  // the wave's widening only; the idle one added nothing
  EXPECT_NEAR(rowStart(*shown, 0), 4, 1);
  EXPECT_EQ(sprite->_effectOffset->x(), -2);
  rt::Ref<BkPoint> position = sprite->getScreenPosition();
  EXPECT_DOUBLE_EQ(position->x(), 98);
  EXPECT_DOUBLE_EQ(position->y(), 50);

  sprite->effectsEnabled = false;
  sprite->draw();
  EXPECT_EQ(sprite->get_pixels()->width(), 8);
  EXPECT_EQ(rowStart(*sprite->get_pixels(), 3), 0);
  EXPECT_EQ(sprite->_effectOffset->x(), 0);
  sprite->destroy();
  EXPECT_FALSE(wave->offset);  // the chain's effects were destroyed with it
}

}  // namespace
}  // namespace brindlekit::addons_test
