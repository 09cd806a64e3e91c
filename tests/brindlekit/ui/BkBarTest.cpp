/*
 * Checks how BkBar turns a value within a range into a filled region, and how it draws that
 * region. A value set directly, as a percentage or from a parent's field is clamped to the range,
 * rounded to divisions and made into a source rectangle and a target point. Tile mode then clips
 * the filled picture's frame, while blit mode copies the filled part over the empty picture. Bars
 * with equal settings share pictures through the graphics cache, so the tests also follow cache
 * keys and use counts. The last test reaches the class by name.
 */
#include "brindlekit/ui/BkBar.h"

#include <cmath>
#include <limits>

#include "brindlekit/graphics/GraphicsFixture.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/math/BkRect.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"
#include "tests/brindlekit/ClassCompleteness.h"

namespace brindlekit::testing {
namespace {

using Dir = BkBarFillDirection;

// A parent whose numeric field the bar reads by name.
class Gauge : public rt::Object {
 public:
  double health = 1;
  double x = 0;
  double y = 0;
  static void registerClass() {
    // The class registry outlives a single test, so a class already registered is left alone.
    if (rt::ClassRegistry::instance().classOf<Gauge>() != nullptr) return;
    rt::ClassBuilder<Gauge>("test.Gauge").field<&Gauge::health>("health").field<&Gauge::x>("x").field<&Gauge::y>("y");
  }
};

class BkBarTest : public GraphicsFixture {
 protected:
  // Makes a bar without a parent and remembers it for TearDown. The defaults are chosen so that a
  // value equals its percentage and its width in pixels.
  rt::Ref<BkBar> bar(Dir direction = Dir::LEFT_TO_RIGHT, int w = 100, int h = 10, double min = 0, double max = 100) {
    auto b = rt::make<BkBar>(0, 0, direction, w, h, nullptr, "", min, max);
    bars.push_back(b);
    return b;
  }
  void TearDown() override {
    // The bars hold pictures from the cache, so they are destroyed before the base fixture takes
    // its own set-up down.
    for (auto& b : bars) b->destroy();
    bars.clear();
    GraphicsFixture::TearDown();
  }
  std::vector<rt::Ref<BkBar>> bars;
};

TEST_F(BkBarTest, ValuePercentAndDivisions) {
  struct Case {
    int divisions;
    double value;
    double percent;
    double filledWidth;
  };
  // With 4 divisions each one is 25 wide: 30 fills one, and 24.9 fills none although the
  // percentage, cut to a whole number, is 24. With 3 divisions a value of 50 fills one third,
  // stored as 33.
  const std::vector<Case> cases = {
      {100, 50, 50, 50}, {100, 0, 0, 0}, {100, 100, 100, 100}, {4, 30, 30, 25}, {4, 24.9, 24, 0}, {3, 50, 50, 33},
  };
  for (const Case& c : cases) {
    auto b = bar();
    b->set_numDivisions(c.divisions);
    b->set_value(c.value);
    EXPECT_EQ(b->get_percent(), c.percent) << c.divisions << " / " << c.value;
    EXPECT_EQ(b->_filledBarRect.width, c.filledWidth) << c.divisions << " / " << c.value;
  }
  auto b = bar();
  // A count of 0 falls back to 100. The setter still returns what it was given, not what it
  // stored.
  EXPECT_EQ(b->set_numDivisions(0), 0);
  EXPECT_EQ(b->numDivisions, 100);
}

TEST_F(BkBarTest, TheFillRectanglePerDirection) {
  struct Case {
    Dir direction;
    double x, y, width, height;  // the source region
    double px, py;               // where it is copied to
  };
  // A value of 30 covers 30 of the width or 3 of the height. Right to left starts at 100 - 30 =
  // 70, and inside out at (100 - 30) / 2 = 35. Outside in keeps the remaining 70, copied from the
  // left edge of the picture but placed at 15. Odd halves are cut down: (10 - 7) / 2 gives 1.
  const std::vector<Case> cases = {
      {Dir::LEFT_TO_RIGHT, 0, 0, 30, 10, 0, 0},         {Dir::RIGHT_TO_LEFT, 70, 0, 30, 10, 70, 0},
      {Dir::TOP_TO_BOTTOM, 0, 0, 100, 3, 0, 0},         {Dir::BOTTOM_TO_TOP, 0, 7, 100, 3, 0, 7},
      {Dir::HORIZONTAL_INSIDE_OUT, 35, 0, 30, 10, 35, 0}, {Dir::VERTICAL_INSIDE_OUT, 0, 3, 100, 3, 0, 3},
      {Dir::HORIZONTAL_OUTSIDE_IN, 0, 0, 70, 10, 15, 0}, {Dir::VERTICAL_OUTSIDE_IN, 0, 0, 100, 7, 0, 1},
  };
  for (const Case& c : cases) {
    auto b = bar(c.direction);
    b->set_value(30);
    const auto& r = b->_filledBarRect;
    EXPECT_EQ((std::vector<double>{r.x, r.y, r.width, r.height, b->_filledBarPoint.x, b->_filledBarPoint.y}),
              (std::vector<double>{c.x, c.y, c.width, c.height, c.px, c.py}))
        << static_cast<int>(c.direction);
    // Tile mode clips the filled picture to the region, at the region's place.
    ASSERT_TRUE(b->_frontFrame);
    EXPECT_EQ(b->_frontFrame->frame->x, c.x);
    EXPECT_EQ(b->_frontFrame->frame->width, c.width);
  }
}

TEST_F(BkBarTest, ValuesAreClampedAndEndsCallTheirCallbacksEveryTime) {
  auto b = bar();
  int empties = 0;
  int fills = 0;
  // The last argument asks for the bar to be killed when it becomes empty.
  b->setCallbacks([&] { ++empties; }, [&] { ++fills; }, true);
  // The setter returns its argument, while the stored value is clamped to 100.
  EXPECT_EQ(b->set_value(150), 150);
  EXPECT_EQ(b->value, 100);
  b->set_value(100);
  EXPECT_EQ(fills, 2);  // every set that lands on the end
  b->setCallbacks(nullptr, nullptr, true);  // null callbacks keep the old ones
  b->set_value(-5);
  EXPECT_EQ(b->value, 0);
  EXPECT_EQ(empties, 1);
  EXPECT_FALSE(b->alive);  // killed, not destroyed
  EXPECT_FALSE(b->exists);
}

TEST_F(BkBarTest, PercentAndRange) {
  auto b = bar(Dir::LEFT_TO_RIGHT, 100, 10, 20, 120);
  // Halfway through 20 to 120 is 70.
  b->set_percent(50);
  EXPECT_EQ(b->value, 70);
  // A percentage outside 0 to 100 is ignored, unlike a value, which would be clamped.
  b->set_percent(101);
  b->set_percent(-1);
  EXPECT_EQ(b->value, 70);
  b->setRange(0, 50);  // the value lies outside the new range: the nearer end
  EXPECT_EQ(b->value, 50);
  // Written straight to the field, since set_value would not let NaN through. setRange then falls
  // back to the new minimum.
  b->value = std::numeric_limits<double>::quiet_NaN();
  b->setRange(10, 20);
  EXPECT_EQ(b->value, 10);
  try {
    // The ends are checked before either is stored, so a refused range leaves the old one whole.
    b->setRange(5, 5);
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.value().toString(), "BkBar: max cannot be less than or equal to min");
  }
  EXPECT_EQ(b->min, 10);  // nothing changed
  EXPECT_THROW(rt::make<BkBar>(0, 0, Dir::LEFT_TO_RIGHT, 100, 10, nullptr, "", 3, 1), rt::Error);
}

TEST_F(BkBarTest, PicturesAreSharedThroughTheCacheByTheirKeys) {
  auto a = bar();
  auto b = bar();
  // Size and colours are the same, so both bars find the same pictures under the same keys.
  EXPECT_EQ(a->graphic, b->graphic);
  EXPECT_EQ(a->frontFrames->parent, b->frontFrames->parent);
  EXPECT_TRUE(cache().checkCache(std::string("empty: 100x10:0xFF005100")));
  EXPECT_TRUE(cache().checkCache(std::string("filled: 100x10:0xFF00F400")));
  a->createFilledBar(0xFFFF0000, 0xFF66FF33, true, 0xFF000000);
  EXPECT_TRUE(cache().checkCache(std::string("empty: 100x10:0xFFFF0000,border: 0xFF000000")));
  const auto& border = a->graphic->bitmap;
  // The border is one pixel wide: the corner has its colour, and (1, 1) already has the fill.
  EXPECT_EQ(border->getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(border->getPixel32(1, 1), 0xFFFF0000u);
  a->createGradientBar({0xFF000000, 0xFFFFFFFF}, {0xFF000000, 0xFFFFFFFF});
  // Equal arguments build equal keys, so the second gradient is found in the cache and not drawn
  // again.
  EXPECT_EQ(a->graphic, a->frontFrames->parent);  // empty and filled gradients of the same arguments
  EXPECT_EQ(*a->graphic->key, "Gradient:100x10,colors:[0xFF000000,0xFFFFFFFF,],chunkSize: 1,rotation: 180");
}

TEST_F(BkBarTest, TheFilledPictureIsHeldWhileTheBarUsesIt) {
  auto b = bar();
  const auto front = b->frontFrames->parent;
  // The bar itself holds this one use; the copy of the pointer in front adds none.
  EXPECT_EQ(front->get_useCount(), 1);
  // Would drop the picture if its use count were 0.
  cache().clearUnused();
  EXPECT_TRUE(cache().checkCache(front->key));
  b->createColoredFilledBar(0xFF123456);
  // Replacing the picture must give the old one's use back, or the cache could never clear it.
  EXPECT_EQ(front->get_useCount(), 0);
}

TEST_F(BkBarTest, AParentFieldFeedsTheValueOnlyWhenItDiffers) {
  Gauge::registerClass();
  auto gauge = rt::make<Gauge>();
  gauge->x = 40;
  gauge->y = 5;
  auto b = rt::make<BkBar>(0, 0, Dir::RIGHT_TO_LEFT, 100, 10, gauge, "health", 0, 2);
  bars.push_back(b);
  int fills = 0;
  b->setCallbacks(nullptr, [&] { ++fills; });
  gauge->health = 2;
  // The first update takes 2 from the field, which is the maximum, and calls the fill callback.
  // The second finds field and value equal and sets nothing.
  b->update(0.016);
  b->update(0.016);
  EXPECT_EQ(b->get_percent(), 100);
  EXPECT_EQ(fills, 1);  // the field stayed equal to the value
  // The value is clamped to 2, so the two updates below each set it again and add two calls to the
  // one before.
  gauge->health = 3;    // outside the range: differs from the clamped value every frame
  b->update(0.016);
  b->update(0.016);
  EXPECT_EQ(fills, 3);
  // A field that does not exist reads as 0. Position tracking is on with offsets 2 and 3, so the
  // bar moves to 40 + 2 and 5 + 3.
  b->setParent(gauge, "missing", true, 2, 3);
  EXPECT_EQ(b->value, 0);
  b->update(0.016);
  EXPECT_EQ(b->x, 42);
  EXPECT_EQ(b->y, 8);
}

TEST_F(BkBarTest, BlitModeComposesTheFilledPartOverTheEmptyOne) {
  // The mode is switched before the bar is made, so the bar is built for blitting.
  BkG::renderTile = false;
  BkG::renderBlit = true;
  auto b = bar(Dir::HORIZONTAL_OUTSIDE_IN);
  b->createFilledBar(0xFF000000, 0xFFFFFFFF);
  b->set_value(30);
  // Refers to the bar's own bitmap, so the checks after the second set_value read the redrawn
  // pixels.
  const auto& pixels = *b->graphic->bitmap;
  // The filled part covers columns 15 to 84, so both sides of each edge are checked.
  EXPECT_EQ(pixels.getPixel32(14, 5), 0xFF000000u);
  EXPECT_EQ(pixels.getPixel32(15, 5), 0xFFFFFFFFu);  // 70 wide, centred
  EXPECT_EQ(pixels.getPixel32(84, 5), 0xFFFFFFFFu);
  EXPECT_EQ(pixels.getPixel32(85, 5), 0xFF000000u);
  // The outside-in rule alone would leave 100 - 0, the full width, so the minimum has to be
  // treated apart.
  b->set_value(0);
  EXPECT_EQ(pixels.getPixel32(50, 5), 0xFF000000u);  // at the minimum nothing is filled
}

TEST_F(BkBarTest, NoNaNBeforeTheRangeIsSet) {
  auto b = bar();
  EXPECT_FALSE(std::isnan(b->get_percent()));
  // NaN cannot be clamped by comparing, as it is neither below nor above an end. The value becomes
  // the minimum.
  b->set_value(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(b->value, 0);
}

TEST_F(BkBarTest, ReachableByNameWithItsBuildersAndParts) {
  using D = rt::Dynamic;
  BkBar::registerClass();
  checkClasses({
      {"brindlekit.ui.BkBar", [] { return std::vector<D>{D(0), D(0), D(), D(40), D(6)}; },
       std::vector<MemberRow>{reads("_fillHorizontal", D(true)), reads("_maxPercent", D(100)), readable("_frontFrame"),
                              readable("_filledBkRect"), readable("_emptyBar"), readable("_filledBar"),
                              readable("_emptyBarRect"), readable("_filledBarRect"), readable("_zeroOffset"),
                              readable("_filledBarPoint")} +
           methods({"setCallbacks", "createColoredEmptyBar", "createColoredFilledBar", "createGradientEmptyBar",
                    "createGradientFilledBar", "createImageBar", "createImageEmptyBar", "createImageFilledBar",
                    "updateValueFromParent", "updateEmptyBar", "updateFilledBar", "get_value", "get_percent",
                    "set_percent", "set_numDivisions", "set_fillDirection", "get_frontFrames", "set_frontFrames",
                    "get_backFrames", "set_backFrames", "set_pixels"})},
  });
  // A builder called by name hands the bar back, so calls chain as in code.
  const D bar = rt::Type::createInstance(rt::Type::resolveClass("brindlekit.ui.BkBar"), std::vector<D>{D(0), D(0), D(), D(40), D(6)});
  const D colour[] = {D(0xFF00FF00)};
  // The comparison is with the bar the call was made on, so a builder that returned nothing would
  // fail here.
  EXPECT_TRUE(rt::Reflect::callMethod(bar, "createColoredFilledBar", rt::Args(colour, 1)) == bar);
  const D half[] = {D(50)};
  rt::Reflect::callMethod(bar, "set_percent", rt::Args(half, 1));
  EXPECT_EQ(rt::Reflect::callMethod(bar, "get_percent", {}).toFloat(), 50);
}

}  // namespace
}  // namespace brindlekit::testing
