/*
 * Checks the camera's geometry: its size and zoom, the part of the world it shows and the display
 * objects that put it on screen. Zoom changes are worked into the view offsets and the canvas
 * scale, and containsPoint tests against the resulting visible area. Resizes are announced through
 * the signal in BkG::cameras, which the tests listen to with a recording closure.
 */
#include <vector>

#include "CameraFixture.h"
#include "brindlekit/util/BkSignal1.h"
#include "runtime/Function.h"

namespace brindlekit::camera_test {
namespace {

using BkCameraViewTest = CameraFixture;

// Makes a signal handler that records the camera passed to each call, or null for an argument that
// is not a BkCamera. It holds seen by reference, so the vector must outlive every call of the
// handler.
rt::Ref<rt::Function> countCalls(std::vector<BkCamera*>& seen) {
  return rt::Function::closure([&seen](rt::Args args) {
    seen.push_back(dynamic_cast<BkCamera*>(args[0].asInstance().get()));
    return rt::Dynamic();
  });
}

TEST_F(BkCameraViewTest, NewCameraTakesTheGameSizeAndDefaultZoom) {
  BkCamera::defaultZoom = 1.5;
  std::vector<BkCamera*> resized;
  // Added before the camera exists, because the announcements come while it is being built.
  BkG::cameras->cameraResized->add(countCalls(resized));
  auto cam = camera();
  EXPECT_EQ(cam->width, 1280);
  EXPECT_EQ(cam->height, 720);
  EXPECT_EQ(cam->zoom, 1.5);
  EXPECT_EQ(cam->initialZoom, 1.5);
  // The offsets are measured from initialZoom, not from 1, so a camera created at zoom 1.5 still
  // has no hidden margin.
  for (double offset : {cam->viewOffsetX, cam->viewOffsetY}) EXPECT_EQ(offset, 0);
  EXPECT_EQ(cam->viewOffsetWidth, 1280);
  EXPECT_EQ(cam->viewOffsetHeight, 720);
  EXPECT_EQ(cam->viewWidth, 1280);
  EXPECT_EQ(cam->viewHeight, 720);
  // set_width, set_height and setScale each announce the new camera.
  EXPECT_EQ(resized, (std::vector<BkCamera*>{cam.get(), cam.get(), cam.get()}));
  EXPECT_DOUBLE_EQ(cam->followLerp, 0.5);  // 60 / 120 steps per second
}

TEST_F(BkCameraViewTest, ViewOffsetsFollowTheZoom) {
  struct Row {
    double zoom;
    double offsetX, offsetY, viewWidth, viewHeight, canvasX, canvasY;
  };
  // The offset is half of what the zoom cuts off: at zoom 2, (1280 - 640) / 2 = 320. At zoom 0.5
  // it is (1280 - 2560) / 2 = -640, so the view reaches beyond the camera's own size on both
  // sides.
  const Row rows[] = {
      {2, 320, 180, 640, 360, -640, -360},
      {0.5, -640, -360, 2560, 1440, 320, 180},
      {1, 0, 0, 1280, 720, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.zoom);
    auto cam = camera();
    EXPECT_EQ(cam->set_zoom(row.zoom), row.zoom);
    EXPECT_DOUBLE_EQ(cam->viewOffsetX, row.offsetX);
    EXPECT_DOUBLE_EQ(cam->viewOffsetY, row.offsetY);
    EXPECT_DOUBLE_EQ(cam->viewWidth, row.viewWidth);
    EXPECT_DOUBLE_EQ(cam->viewHeight, row.viewHeight);
    EXPECT_DOUBLE_EQ(cam->viewOffsetWidth, 1280 - row.offsetX);
    EXPECT_DOUBLE_EQ(cam->viewOffsetHeight, 720 - row.offsetY);
    // The canvas is scaled about the camera's centre.
    EXPECT_DOUBLE_EQ(cam->canvas->x(), row.canvasX);
    EXPECT_DOUBLE_EQ(cam->canvas->y(), row.canvasY);
    EXPECT_DOUBLE_EQ(cam->canvas->scaleX(), row.zoom);
    EXPECT_DOUBLE_EQ(cam->canvas->scaleY(), row.zoom);
  }
  auto cam = camera();
  EXPECT_EQ(cam->set_zoom(0), 1);  // 0 means the default zoom
}

TEST_F(BkCameraViewTest, DisplayObjectsCentreTheViewOnTheCamera) {
  auto cam = rt::make<BkCamera>(100, 50, 400, 300, 1);
  EXPECT_EQ(cam->flashSprite->x(), 300);  // x + half the width
  EXPECT_EQ(cam->flashSprite->y(), 200);
  auto clip = cam->_scrollRect->scrollRect();
  ASSERT_TRUE(clip.has_value());
  EXPECT_EQ(*clip, display::Rectangle(0, 0, 400, 300));
  // Moved back by half the size, which puts the sprite's origin at the centre of the view, so
  // rotation turns about that point.
  EXPECT_EQ(cam->_scrollRect->x(), -200);
  EXPECT_EQ(cam->_scrollRect->y(), -150);
  EXPECT_EQ(cam->canvas->parent(), cam->_scrollRect.get());

  cam->set_x(10);
  EXPECT_EQ(cam->flashSprite->x(), 210);
  cam->set_angle(30);
  EXPECT_EQ(cam->flashSprite->rotation(), 30);
  cam->set_width(200);
  EXPECT_EQ(cam->_scrollRect->scrollRect()->width, 200);
  cam->update(0);  // the display object follows on the next step
  EXPECT_EQ(cam->flashSprite->x(), 110);
}

TEST_F(BkCameraViewTest, SizeSettersIgnoreTheSameOrNonPositiveSize) {
  auto cam = camera();
  std::vector<BkCamera*> resized;
  BkG::cameras->cameraResized->add(countCalls(resized));
  // The setter returns its argument even when it keeps the old size, so the return value does not
  // tell whether anything changed.
  for (int32_t width : {1280, 0, -5}) {
    EXPECT_EQ(cam->set_width(width), width);
    EXPECT_EQ(cam->width, 1280);
  }
  EXPECT_TRUE(resized.empty());
  cam->set_height(100);
  EXPECT_EQ(resized.size(), 1u);
}

TEST_F(BkCameraViewTest, ContainsPointIsStrictOnEveryEdge) {
  auto cam = camera();
  cam->set_zoom(2);  // visible area (320, 180) to (960, 540)
  struct Row {
    double x, y, w, h;
    bool inside;
  };
  // w and h extend right and down from the point: a box at 300 with width 20 ends exactly on the
  // left edge 320 and is outside, while 20.1 gets in.
  const Row rows[] = {
      {500, 300, 0, 0, true},    {960, 300, 0, 0, false},  {959.9, 300, 0, 0, true},
      {300, 300, 20, 0, false},  {300, 300, 20.1, 0, true}, {500, 540, 0, 0, false},
      {500, 170, 0, 10, false},  {500, 170, 0, 10.5, true},
  };
  for (const Row& row : rows) {
    auto point = BkPoint::get(row.x, row.y);
    EXPECT_EQ(cam->containsPoint(*point, row.w, row.h), row.inside) << row.x << "," << row.y;
    point->put();
  }
}

TEST_F(BkCameraViewTest, AlphaTintAndTransformsInTileMode) {
  auto cam = camera();
  EXPECT_EQ(cam->set_alpha(1.5), 1.5);
  // The stored alpha is clamped to 0 … 1, while the setter returns the raw argument.
  EXPECT_EQ(cam->alpha, 1);
  EXPECT_EQ(cam->set_alpha(-1), -1);
  EXPECT_EQ(cam->alpha, 0);

  display::ColorTransform before(1, 1, 1, 0.25, 10, 20, 30, 40);
  cam->canvas->setColorTransform(before);
  // Tinting replaces the three colour multipliers with channel / 255; the alpha multiplier and the
  // offsets set before must survive.
  cam->set_color(0xFF808040u);
  const display::ColorTransform& after = cam->canvas->colorTransformRef();
  EXPECT_DOUBLE_EQ(after.redMultiplier, 128 / 255.0);
  EXPECT_DOUBLE_EQ(after.greenMultiplier, 128 / 255.0);
  EXPECT_DOUBLE_EQ(after.blueMultiplier, 64 / 255.0);
  EXPECT_EQ(after.alphaMultiplier, 0.25);
  EXPECT_EQ(after.redOffset, 10);
  EXPECT_EQ(after.alphaOffset, 40);

  cam->set_zoom(2);
  auto rect = BkRect::get(10, 20, 30, 40);
  // These leave coordinates alone even at zoom 2, since the canvas itself is scaled by the zoom.
  cam->transformRect(*rect);
  EXPECT_EQ(rect->x, 10);
  EXPECT_EQ(rect->width, 30);
  auto point = BkPoint::get(5, 6);
  cam->transformPoint(*point);
  cam->transformVector(*point);
  EXPECT_EQ(point->x(), 5);
  EXPECT_EQ(point->y(), 6);
  rect->put();
  point->put();
}

TEST_F(BkCameraViewTest, VisibilityReachesTheDisplayObject) {
  auto cam = camera();
  cam->set_visible(false);
  EXPECT_FALSE(cam->visible);
  EXPECT_FALSE(cam->flashSprite->visible());
}

}  // namespace
}  // namespace brindlekit::camera_test
