/*
 * Checks what a single BkObject does by itself: motion, construction, screen position, visibility,
 * bounding boxes, health and teardown. Motion runs through update(elapsed), which records the last
 * position and the touching bits and advances velocity, position and angle, so the tests set
 * fields, call it and read the result. Tests that depend on the view first set the size in BkG and
 * reset the cameras, because that state is shared by all objects.
 */
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"

namespace brindlekit::test {
namespace {

using BkObjectTest = CoreTest;

TEST_F(BkObjectTest, MotionTable) {
  struct Row {
    const char* what;
    double velocity, acceleration, drag, maxVelocity, elapsed;
    double expectedX, expectedVelocity;
  };
  // Position advances by the mean of the old and new velocity. Velocity 5 with drag 100 for 0.1 s
  // would lose 10, so it stops at 0 and x moves by 2.5 * 0.1 = 0.25. From rest with acceleration
  // 1000 and a maximum of 100, the clamp applies before the mean is taken, so x moves by 50, not
  // 500.
  const Row rows[] = {
      {"constant velocity", 100, 0, 0, 10000, 0.5, 50, 100},
      {"from rest, accelerating: mean velocity", 0, 100, 0, 10000, 1, 50, 100},
      {"drag stops at zero", 5, 0, 100, 10000, 0.1, 0.25, 0},
      {"drag from negative", -20, 0, 100, 10000, 0.1, -1.5, -10},
      {"slight acceleration disables drag", 10, 1e-9, 1000, 10000, 1, 10, 10},
      {"clamped by max velocity", 0, 1000, 0, 100, 1, 50, 100},
      {"max 0 means no limit", 0, 1000, 0, 0, 1, 500, 1000},
      {"zero velocity is never clamped", 0, 0, 0, 100, 1, 0, 0},
      {"negative clamp", 0, -1000, 0, 100, 1, -50, -100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto object = rt::make<BkObject>();
    object->velocity->set(row.velocity, 0);
    object->acceleration->set(row.acceleration, 0);
    object->drag->set(row.drag, 0);
    object->maxVelocity->set(row.maxVelocity, 0);
    object->update(row.elapsed);
    EXPECT_NEAR(object->x, row.expectedX, 1e-6);
    EXPECT_NEAR(object->velocity->x(), row.expectedVelocity, 1e-6);
    EXPECT_EQ(object->y, 0);
  }
}

TEST_F(BkObjectTest, AngularMotionAndVerticalAxis) {
  auto object = rt::make<BkObject>();
  object->angularAcceleration = 90;
  object->velocity->set(0, -40);
  object->update(2);
  EXPECT_DOUBLE_EQ(object->angularVelocity, 180);
  EXPECT_DOUBLE_EQ(object->angle, 180);  // mean angular velocity 90 for 2 s
  EXPECT_DOUBLE_EQ(object->y, -80);

  // Continues from 180: drag takes 100 in one second, which leaves 80, and the mean of 130 is
  // added to the angle. The maximum of 0 sets no limit here either.
  object->angularAcceleration = 0;
  object->angularDrag = 100;
  object->maxAngular = 0;
  object->update(1);
  EXPECT_DOUBLE_EQ(object->angularVelocity, 80);
  EXPECT_DOUBLE_EQ(object->angle, 180 + 130);
}

TEST_F(BkObjectTest, UpdateBookkeepingAndMoves) {
  auto object = rt::make<BkObject>(3, 4);
  object->velocity->set(10, 10);
  object->touching = BkObject::FLOOR;
  // With moves off, the velocity of 10 must not shift the object, yet last and wasTouching are
  // still brought up to date, so a position set by hand is recorded.
  object->set_moves(false);
  object->set_x(7);
  object->update(1);
  EXPECT_EQ(object->x, 7);  // no motion
  EXPECT_EQ(object->last->x(), 7);
  EXPECT_EQ(object->last->y(), 4);
  EXPECT_EQ(object->wasTouching, BkObject::FLOOR);
  EXPECT_EQ(object->touching, BkObject::NONE);
  EXPECT_TRUE(object->justTouched(BkObject::FLOOR) == false);
}

TEST_F(BkObjectTest, ConstructionGoesThroughTheSetters) {
  // A base class constructor cannot reach overrides in a derived class, so these recorded calls
  // show that the setters and initVars run once the whole object exists. initVars comes last and
  // can rely on the position and size.
  struct Watching : BkObject {
    using BkObject::BkObject;
    std::vector<std::string> calls;
    double set_x(double v) override {
      calls.push_back("x");
      return BkObject::set_x(v);
    }
    double set_height(double v) override {
      calls.push_back("h");
      return BkObject::set_height(v);
    }
    void initVars() override {
      calls.push_back("initVars");
      BkObject::initVars();
    }
  };
  auto w = rt::make<Watching>(1, 2, 3, 4);
  EXPECT_EQ(w->calls, (std::vector<std::string>{"x", "h", "initVars"}));
  EXPECT_EQ(w->brindlekitType, KIND_OBJECT);
  // last starts at the constructed position; with 0 a new object would seem to have moved by 1
  // before its first frame.
  EXPECT_EQ(w->last->x(), 1);
  EXPECT_EQ(w->maxVelocity->x(), 10000);
  EXPECT_EQ(w->scrollFactor->y(), 1);
  EXPECT_FALSE(w->pixelPerfectPosition);  // the default until the registry says otherwise
}

TEST_F(BkObjectTest, ScreenPositionTable) {
  BkG::width = 1280;
  BkG::height = 720;
  BkG::cameras->reset();
  BkCamera& camera = *BkG::camera;
  struct Row {
    const char* what;
    double x, scrollX, factor;
    bool pixelPerfect;
    double screenX;
  };
  // The screen position is x minus scroll times factor, so 100 - 40 * 0.5 = 80. Snapping floors x
  // alone: 10.7 becomes 10 and then 9.5, whereas flooring at the end would give 10. Below zero it
  // still rounds down, so -0.5 becomes -1.
  const Row rows[] = {
      {"no snapping", 10.7, 0.5, 1, false, 10.2},
      {"floor before the scroll", 10.7, 0.5, 1, true, 9.5},
      {"scroll factor 0 ignores the scroll", 10.7, 300, 0, false, 10.7},
      {"half scroll factor", 100, 40, 0.5, false, 80},
      {"negative floor", -0.5, 0, 1, true, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto object = rt::make<BkObject>(row.x, 0, 10, 10);
    object->pixelPerfectPosition = row.pixelPerfect;
    object->scrollFactor->set(row.factor, row.factor);
    camera.scroll->set(row.scrollX, 0);
    auto point = object->getScreenPosition();
    EXPECT_DOUBLE_EQ(point->x(), row.screenX);
    point->put();
  }
}

TEST_F(BkObjectTest, OnScreenEdgesAreStrict) {
  BkG::width = 1280;
  BkG::height = 720;
  BkG::cameras->reset();
  struct Row {
    double x, y, w, h;
    bool onScreen;
  };
  const Row rows[] = {
      {-100, 0, 100, 10, false},  // right edge exactly on the view's left edge
      {-99, 0, 100, 10, true},
      {1280, 0, 10, 10, false},  // left edge exactly on the right edge
      {1279.5, 0, 10, 10, true},
      {0, -10, 10, 10, false},
      {0, 720, 10, 10, false},
  };
  for (const Row& row : rows) {
    auto object = rt::make<BkObject>(row.x, row.y, row.w, row.h);
    EXPECT_EQ(object->isOnScreen(), row.onScreen) << row.x << "," << row.y;
  }
  // Zoomed in twice: only the middle half is visible.
  BkG::camera->initialZoom = 1;
  BkG::camera->set_zoom(2);
  // At zoom 2 the view shows x 320 to 960. From 300 the right edge lands exactly on 320 and does
  // not count; from 301 it is 1 inside.
  EXPECT_FALSE(rt::make<BkObject>(300, 200, 20, 20)->isOnScreen());
  EXPECT_TRUE(rt::make<BkObject>(301, 200, 20, 20)->isOnScreen());
}

TEST_F(BkObjectTest, MidpointHitboxBoundingBoxAndCentre) {
  BkG::width = 1280;
  BkG::height = 720;
  BkG::cameras->reset();
  auto object = rt::make<BkObject>(10.5, 20.25, 100, 50);
  auto mid = object->getMidpoint();
  EXPECT_EQ(mid->x(), 60.5);
  EXPECT_EQ(mid->y(), 45.25);
  mid->put();
  auto hitbox = object->getHitbox();
  EXPECT_EQ(hitbox->width, 100);
  hitbox->put();

  BkG::camera->pixelPerfectRender = true;
  // A caller that needs two boxes at once must copy the first, since the next call overwrites it.
  const rt::Ref<BkRect>& box = object->getBoundingBox(*BkG::camera);
  EXPECT_EQ(box->x, 10);
  EXPECT_EQ(box->y, 20);
  object->set_x(200.9);
  const rt::Ref<BkRect>& again = object->getBoundingBox(*BkG::camera);
  EXPECT_EQ(again.get(), box.get());  // the same scratch rectangle, second result
  EXPECT_EQ(box->x, 200);
  // The object's own setting wins over the camera's, so 200.9 is no longer floored.
  object->set_pixelPerfectRender(false);
  object->getBoundingBox(*BkG::camera);
  EXPECT_EQ(box->x, 200.9);

  // Centring on x gives (1280 - 100) / 2 = 590 and leaves y alone; without an argument both axes
  // are centred.
  object->screenCenter(BkAxes::X);
  EXPECT_EQ(object->x, 590);
  EXPECT_EQ(object->y, 20.25);
  object->screenCenter();
  EXPECT_EQ(object->y, 335);
}

TEST_F(BkObjectTest, HurtResetAndWorldBounds) {
  auto object = rt::make<BkObject>(0, 0, 10, 10);
  object->health = 2;
  object->hurt(1.5);
  EXPECT_TRUE(object->alive);
  object->hurt(0.5);  // exactly 0 kills
  EXPECT_FALSE(object->alive);
  EXPECT_FALSE(object->exists);

  // reset revives the object, clears the velocity and moves last along with the position, but it
  // keeps the acceleration. Code that reuses objects has to clear that itself.
  object->acceleration->set(10, 0);
  object->velocity->set(99, 99);
  object->reset(5, 6);
  EXPECT_TRUE(object->alive && object->exists);
  EXPECT_EQ(object->velocity->x(), 0);
  EXPECT_EQ(object->last->x(), 5);
  object->update(1);
  EXPECT_GT(object->x, 5);  // the kept acceleration moves it again

  BkG::width = 100;
  BkG::height = 100;
  // The bounds are derived from the size set just before, with a margin of 10 on each side: 100
  // becomes -10 to 110.
  BkG::reset();
  EXPECT_EQ(BkG::worldBounds->x, -10);
  EXPECT_EQ(BkG::worldBounds->width, 120);
  object->setPosition(-20, 0);
  EXPECT_FALSE(object->inWorldBounds());  // right edge exactly on the left bound
  object->setPosition(-19, 0);
  EXPECT_TRUE(object->inWorldBounds());
}

TEST_F(BkObjectTest, SolidAndDestroyReturnsPoints) {
  auto object = rt::make<BkObject>();
  object->set_solid(false);
  EXPECT_EQ(object->allowCollisions, BkObject::NONE);
  EXPECT_FALSE(object->get_solid());
  object->set_solid(true);
  EXPECT_EQ(object->allowCollisions, BkObject::ANY);

  // destroy leaves null in the point and rectangle fields, so code that still holds the object
  // must not read through them.
  object->destroy();
  EXPECT_EQ(object->velocity, nullptr);
  EXPECT_EQ(object->_rect, nullptr);
  object->update(1);  // a destroyed object does not move (and does not crash)
  EXPECT_FALSE(object->exists);
}

}  // namespace
}  // namespace brindlekit::test
