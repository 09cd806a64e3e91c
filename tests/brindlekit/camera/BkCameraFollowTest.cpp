/*
 * Checks how a camera turns a followed object's position into scroll. follow sets up a dead zone
 * from the style and stores the lerp; update then moves the scroll target far enough to bring the
 * object back into the zone, and the scroll some or all of the way there. The tests move the
 * target between updates, so the expected scroll can be worked out by hand from the 1280 × 720
 * view.
 */
#include "CameraFixture.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"

namespace brindlekit::camera_test {
namespace {

using BkCameraFollowTest = CameraFixture;
using Style = BkCameraFollowStyle;

TEST_F(BkCameraFollowTest, DeadZonePerStyle) {
  struct Row {
    Style style;
    double x, y, w, h;
  };
  // LOCKON takes the target's size: x is (1280 - 100) / 2 = 590, and y is (720 - 200) / 2 = 260
  // less 50, a quarter of the target's height. TOPDOWN's side of 320 is a quarter of 1280 and the
  // tight one's 160 an eighth, both centred.
  const Row rows[] = {
      {Style::LOCKON, 590, 210, 100, 200},       {Style::PLATFORMER, 560, 180, 160, 240},
      {Style::TOPDOWN, 480, 200, 320, 320},      {Style::TOPDOWN_TIGHT, 560, 280, 160, 160},
      {Style::SCREEN_BY_SCREEN, 0, 0, 1280, 720},
  };
  auto target = rt::make<BkObject>(0, 0, 100, 200);
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.style));
    auto cam = camera();
    cam->follow(target, row.style);
    ASSERT_TRUE(cam->deadzone);
    EXPECT_EQ(cam->deadzone->x, row.x);
    EXPECT_EQ(cam->deadzone->y, row.y);
    EXPECT_EQ(cam->deadzone->width, row.w);
    EXPECT_EQ(cam->deadzone->height, row.h);
  }
  auto cam = camera();
  cam->follow(target, Style::NO_DEAD_ZONE);
  EXPECT_FALSE(cam->deadzone);
  cam->follow(nullptr);  // LOCKON on nothing: a zero-sized zone at the centre
  EXPECT_EQ(cam->deadzone->x, 640);
  EXPECT_EQ(cam->deadzone->width, 0);
}

TEST_F(BkCameraFollowTest, NoDeadZoneCentresTheTargetEveryStep) {
  auto cam = camera();
  auto target = rt::make<BkObject>(1000, 500, 100, 200);
  // Without a dead zone the lerp of 0.01 does not slow the camera: the first step covers the whole
  // distance. The lead set below does not enter the result either.
  cam->follow(target, Style::NO_DEAD_ZONE, 0.01);
  cam->followLead->set(5, 5);
  cam->targetOffset->set(10, -20);
  cam->update(1.0 / 120);
  // Midpoint (1050, 600) plus the offset, minus half the view.
  EXPECT_EQ(cam->scroll->x(), 1060 - 640);
  EXPECT_EQ(cam->scroll->y(), 580 - 360);
}

TEST_F(BkCameraFollowTest, LerpIsAFractionPerFixedStep) {
  auto target = rt::make<BkObject>(1000, 0, 0, 0);
  struct Row {
    double lerp;
    double storedLerp;
    double firstStepX;
  };
  // LOCKON with a zero-sized target: the scroll target is x - 640 = 360.
  for (const Row& row : {Row{1, 0.5, 360}, Row{0.04, 0.04, 360 * 0.08}, Row{-3, 0, 0}}) {
    SCOPED_TRACE(row.lerp);
    auto cam = camera();
    cam->follow(target, Style::LOCKON, row.lerp);
    // At 120 steps per second the lerp is held between 0 and 60 / 120 = 0.5. A step covers lerp /
    // 0.5 of the distance, so 0.04 gives 0.08 × 360 = 28.8 and the capped 0.5 covers it all.
    EXPECT_DOUBLE_EQ(cam->followLerp, row.storedLerp);
    cam->update(1.0 / 120);
    EXPECT_NEAR(cam->scroll->x(), row.firstStepX, 1e-9);
  }
}

TEST_F(BkCameraFollowTest, TargetInsideTheDeadZoneDoesNotScroll) {
  auto cam = camera();
  auto target = rt::make<BkObject>(600, 300, 100, 200);
  cam->follow(target, Style::TOPDOWN);  // zone (480, 200, 320, 320)
  cam->update(1.0 / 120);
  EXPECT_EQ(cam->scroll->x(), 0);
  EXPECT_EQ(cam->scroll->y(), 0);
  target->x = 900;  // right edge 1000 passes the zone's right edge 800
  cam->update(1.0 / 120);
  // The scroll moves by the overshoot only, 1000 - 800 = 200, which leaves the target touching the
  // zone's edge.
  EXPECT_EQ(cam->scroll->x(), 200);
  target->x = 0;  // left of the zone's left edge, measured from the scroll target
  cam->update(1.0 / 120);
  EXPECT_EQ(cam->scroll->x(), -480);
}

TEST_F(BkCameraFollowTest, ScreenByScreenMovesOneScreenPerStepAgainstTheScroll) {
  auto cam = camera();
  auto target = rt::make<BkObject>(100, 100, 10, 10);
  cam->follow(target, Style::SCREEN_BY_SCREEN);
  target->x = 2 * 1280 + 100;
  cam->update(1.0 / 120);
  EXPECT_EQ(cam->scroll->x(), 1280);
  cam->update(1.0 / 120);
  EXPECT_EQ(cam->scroll->x(), 2560);
  cam->update(1.0 / 120);
  EXPECT_EQ(cam->scroll->x(), 2560);

  // A lagging scroll keeps the scroll target advancing.
  auto lagging = camera();
  lagging->follow(target, Style::SCREEN_BY_SCREEN, 0.05);
  lagging->update(1.0 / 120);
  lagging->update(1.0 / 120);
  lagging->update(1.0 / 120);
  // Whether the target has left the screen is judged from the scroll. At lerp 0.05 a step covers a
  // tenth of the remaining distance, so the scroll goes 128, 371.2, 718.08 while the scroll target
  // gains 1280 each time, even past the target's own screen at 2560.
  EXPECT_EQ(lagging->_scrollTarget->x(), 3 * 1280);
  EXPECT_LT(lagging->scroll->x(), 1280);
}

TEST_F(BkCameraFollowTest, LeadLooksAheadForSprites) {
  auto cam = camera();
  auto target = rt::make<BkSprite>(640, 360);
  cam->follow(target, Style::LOCKON);
  cam->followLead->set(10, 0);
  cam->update(1.0 / 120);
  const double before = cam->scroll->x();
  target->x += 2;
  cam->update(1.0 / 120);
  // The target moved by 2, so the scroll gains those 2 plus the lead, 10 × 2 = 20.
  EXPECT_DOUBLE_EQ(cam->scroll->x(), before + 2 + 20);
  target->destroy();
}

TEST_F(BkCameraFollowTest, ScrollBounds) {
  struct Row {
    const char* what;
    double zoom;
    double start;
    std::optional<double> minX, maxX;
    double expected;
  };
  // The limits are minX less the margin hidden by the zoom, and maxX - 1280 plus that margin. At
  // zoom 1 the margin is 0, so the upper limit is 1000 - 1280 = -280; at zoom 2 it is 320, which
  // gives -320 and 2000 - 1280 + 320 = 1040.
  const Row rows[] = {
      {"bounds narrower than the camera: the upper bound wins", 1, 50, 0, 1000, -280},
      {"below the lower bound", 1, -50, 0, 5000, 0},
      {"zoomed in: the hidden margin can be reached (low)", 2, -1000, 0, 2000, -320},
      {"zoomed in: the hidden margin can be reached (high)", 2, 5000, 0, 2000, 1040},
      {"unbounded", 1, -7, std::nullopt, std::nullopt, -7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto cam = camera();
    cam->set_zoom(row.zoom);
    cam->scroll->set(row.start, 0);
    // Setting bounds clamps the current scroll at once, without an update.
    cam->setScrollBounds(row.minX, row.maxX, std::nullopt, std::nullopt);
    EXPECT_DOUBLE_EQ(cam->scroll->x(), row.expected);
  }
}

TEST_F(BkCameraFollowTest, CopyFromTakesBoundsTargetAndDeadZone) {
  auto source = camera();
  auto target = rt::make<BkObject>(0, 0, 10, 10);
  source->follow(target, Style::TOPDOWN);
  source->setScrollBounds(0, 5000, -10, 700);
  auto copy = camera();
  copy->copyFrom(*source);
  EXPECT_EQ(copy->target, target);
  EXPECT_EQ(copy->maxScrollX, 5000);
  EXPECT_EQ(copy->minScrollY, -10);
  ASSERT_TRUE(copy->deadzone);
  EXPECT_NE(copy->deadzone, source->deadzone);  // its own rectangle
  EXPECT_EQ(copy->deadzone->width, source->deadzone->width);
  // The style is not copied, though the dead zone made from it is.
  EXPECT_FALSE(copy->style.has_value());
}

}  // namespace
}  // namespace brindlekit::camera_test
