/*
 * Checks pixel-exact collision between two sprites, and between a point and a sprite, mostly
 * against tables of placements with the expected answer. The fixture makes a 640 x 480 camera
 * before each test and keeps the sprites its helpers create, so that teardown can destroy them.
 * The two-sprite tables ask in both argument orders, since the answer must not depend on which
 * sprite comes first. Further tests cover scrolling, rotation with pooled scratch bitmaps, nested
 * groups, and calls made by name through the class registry.
 */
#include "brindlekit/util/BkCollision.h"

#include <string>
#include <vector>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/group/BkSpriteGroup.h"
#include "brindlekit/graphics/GraphicsFixture.h"
#include "brindlekit/util/BkBitmapDataPool.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"

namespace brindlekit::testing {
namespace {

class BkCollisionTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    camera = rt::make<BkCamera>(0, 0, 640, 480, 1);
  }
  // Releases in the reverse order of SetUp, with the base fixture last. Emptying the pool means
  // that the length read in the rotation test comes from that test's own checks.
  void TearDown() override {
    for (auto& s : sprites) s->destroy();
    sprites.clear();
    camera->destroy();
    camera = nullptr;
    BkBitmapDataPool::clear();
    GraphicsFixture::TearDown();
  }

  // The colour is ARGB, so its top byte is the alpha that the collision check compares. The sprite
  // is also stored in the fixture, so a test may pass the result straight on without keeping it.
  rt::Ref<BkSprite> box(double x, double y, int w, int h, uint32_t color = 0xFF00FF00) {
    auto s = rt::make<BkSprite>(x, y);
    s->makeGraphic(w, h, color, true);
    sprites.push_back(s);
    return s;
  }

  // A 10 x 10 sprite whose left half is transparent and right half opaque.
  rt::Ref<BkSprite> halfOpaque(double x, double y) {
    auto bitmap = rt::make<display::BitmapData>(10, 10, true, 0u);
    for (int py = 0; py < 10; ++py) {
      // Columns 5 to 9 are painted; columns 0 to 4 keep the fill of 0, which has alpha 0.
      for (int px = 5; px < 10; ++px) bitmap->setPixel32(px, py, 0xFFFF0000);
    }
    // The bitmap must be registered before loadGraphic, which is given only the name.
    assets["half.png"] = bitmap;
    auto s = rt::make<BkSprite>(x, y);
    s->loadGraphic(std::string("half.png"));
    sprites.push_back(s);
    return s;
  }

  // Passes the fixture's camera explicitly, so these checks do not depend on BkG::camera being
  // set.
  bool check(const rt::Ref<BkSprite>& a, const rt::Ref<BkSprite>& b, int32_t tolerance = 1) {
    return BkCollision::pixelPerfectCheck(a.get(), b.get(), tolerance, camera.get());
  }

  rt::Ref<BkCamera> camera;
  std::vector<rt::Ref<BkSprite>> sprites;
};

TEST_F(BkCollisionTest, UnrotatedOverlapAndTolerance) {
  struct Row {
    const char* what;
    double bx;
    uint32_t colorB;
    int32_t tolerance;
    bool collides;
  };
  // Sprite a spans x 0 to 10, so the overlap is 10 - bx: one pixel at 9, half a pixel at 9.5, none
  // at 10. The tolerance is the lowest alpha that counts as solid: 0xFE is 254, which meets 254
  // but not 255.
  const Row rows[] = {
      {"one pixel of overlap", 9, 0xFF00FF00, 1, true},
      {"half a pixel is not enough", 9.5, 0xFF00FF00, 1, false},
      {"touching edges never collide", 10, 0xFF00FF00, 1, false},
      {"alpha 254 passes tolerance 254", 5, 0xFE00FF00, 254, true},
      {"alpha 254 fails tolerance 255", 5, 0xFE00FF00, 255, false},
      {"any alpha passes the default 1", 5, 0x0100FF00, 1, true},
      {"fully transparent never collides", 5, 0x0000FF00, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto a = box(0, 0, 10, 10);
    auto b = box(row.bx, 0, 10, 10, row.colorB);
    EXPECT_EQ(check(a, b, row.tolerance), row.collides);
    EXPECT_EQ(check(b, a, row.tolerance), row.collides);
  }
}

TEST_F(BkCollisionTest, ComparesTheSameScreenPixelInBothFrames) {
  auto half = halfOpaque(0, 0);
  struct Row {
    double x, y;
    int w, h;
    bool collides;
  };
  // The opaque columns start at x = 5. A box at 4 of width 2 covers columns 4 and 5, so its second
  // column meets the frame's sixth: each frame has to be read at its own offset. The box at (8,
  // -5) shares only columns 8 and 9 of row 0, and the one at -20 ends exactly at 5.
  const Row rows[] = {
      {0, 0, 5, 10, false},   // only the transparent half
      {2, 3, 3, 3, false},    // inside the transparent half
      {4, 4, 2, 2, true},     // one column into the opaque half
      {8, -5, 10, 6, true},   // the opaque corner
      {-20, 0, 25, 10, false},  // reaches exactly to the opaque half
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.x << "," << row.y);
    auto other = box(row.x, row.y, row.w, row.h);
    EXPECT_EQ(check(half, other), row.collides);
    EXPECT_EQ(check(other, half), row.collides);
  }
}

TEST_F(BkCollisionTest, ScreenPositionsFollowScrollFactorAndOffset) {
  auto pinned = box(0, 0, 10, 10);
  // A scroll factor of 0 holds this sprite at screen x 0 whatever the camera's scroll is.
  pinned->scrollFactor->set(0, 0);
  auto scrolled = box(100, 0, 10, 10);
  EXPECT_FALSE(check(pinned, scrolled));
  // Moves the second sprite to screen x 100 - 95 = 5, over the pinned one, though their world
  // positions are still 100 apart.
  camera->scroll->set(95, 0);
  EXPECT_TRUE(check(pinned, scrolled));
  camera->scroll->set(0, 0);
  scrolled->offset->set(91, 0);  // drawn at 9
  EXPECT_TRUE(check(pinned, scrolled));
  // Without a camera argument the registry's camera is used.
  BkG::camera = camera;
  EXPECT_TRUE(BkCollision::pixelPerfectCheck(pinned.get(), scrolled.get()));
  // With neither an argument nor a registry camera the answer is false, even for sprites that have
  // just collided. It also leaves no reference to the camera that TearDown destroys.
  BkG::camera = nullptr;
  EXPECT_FALSE(BkCollision::pixelPerfectCheck(pinned.get(), scrolled.get()));
}

TEST_F(BkCollisionTest, RotatedSpritesAndScratchBitmaps) {
  struct Row {
    const char* what;
    double angle, originX, originY;
    double bx, by;
    bool collides;
  };
  // The box is 10 x 10 and y points down. At 45 degrees about (5, 5) its corners lie 7.07 from the
  // centre, so it reaches x = 12.07 at mid-height and meets a probe starting at 11. The probe at
  // (10.5, -1.5) is inside the turned sprite's bounding box but outside the diamond. At 90 degrees
  // about (0, 0) the box covers x -10 to 0, and at 180 about (2, 5) it covers -6 to 4.
  const Row rows[] = {
      {"unrotated: past the right edge", 0, 5, 5, 11, 4, false},
      {"45 degrees about the centre reaches past the edge", 45, 5, 5, 11, 4, true},
      {"45 degrees leaves the corner of its box empty", 45, 5, 5, 10.5, -1.5, false},
      {"90 degrees about the top-left corner", 90, 0, 0, -5, 4, true},
      {"90 degrees about the corner leaves the old place", 90, 0, 0, 4, 4, false},
      {"180 degrees about an off-centre origin", 180, 2, 5, -5, 4, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto a = box(0, 0, 10, 10);
    a->origin->set(row.originX, row.originY);
    a->set_angle(row.angle);
    auto b = box(row.bx, row.by, 2, 2);
    EXPECT_EQ(check(a, b), row.collides);
    EXPECT_EQ(check(b, a), row.collides);
  }
  // Both scratch bitmaps went back to the pool and are reused.
  const int32_t pooled = BkBitmapDataPool::get_length();
  EXPECT_GE(pooled, 2);
  auto a = box(0, 0, 10, 10);
  a->set_angle(30);
  check(a, box(3, 3, 2, 2));
  // A bitmap not given back would lower the length, and one made afresh and then pooled would
  // raise it.
  EXPECT_EQ(BkBitmapDataPool::get_length(), pooled);
}

// Sprite groups count as groups in the object tests and the broad phase:
// their members are tested, not the group's own box.
TEST_F(BkCollisionTest, SpriteGroupsInsideGroupsAreSearched) {
  BkG::worldBounds->set(-10, -10, 1300, 740);
  auto crowd = rt::make<BkSpriteGroup>();
  auto member = box(200, 200, 10, 10);
  crowd->add(member);
  auto outer = rt::make<BkGroup>();
  outer->add(crowd);
  auto probe = box(205, 205, 10, 10);
  EXPECT_TRUE(probe->overlaps(outer.get()));
  // Tests the probe as if it stood at (0, 0), where it spans 0 to 10 and misses the member at 200.
  EXPECT_FALSE(probe->overlapsAt(0, 0, outer.get()));
  std::vector<std::pair<BkObject*, BkObject*>> pairs;
  // The callback must receive the member itself, not the group around it, with the objects in the
  // order of the arguments.
  EXPECT_TRUE(BkG::overlap(probe.get(), outer.get(),
                           [&](BkObject* a, BkObject* b) { pairs.emplace_back(a, b); }));
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first, probe.get());
  EXPECT_EQ(pairs[0].second, member.get());
  // The group was not made by box, so TearDown would not destroy it.
  crowd->destroy();
}

TEST_F(BkCollisionTest, ScalePlaysNoPart) {
  auto a = box(0, 0, 10, 10);
  a->scale->set(3, 3);
  // At three times its size about its centre, a would span -10 to 20 and cover x = 15. The check
  // uses the unscaled frame, which ends at 10.
  EXPECT_FALSE(check(a, box(15, 0, 10, 10)));
}

TEST_F(BkCollisionTest, PointCheck) {
  auto s = halfOpaque(10, 20);
  // Tile mode keeps the frame pixels as painted, without the sprite's alpha.
  s->set_useFramePixels(true);
  struct Row {
    int32_t x, y, tolerance;
    bool passes;
  };
  // The sprite stands at (10, 20), so x = 17 is frame column 7 and x = 12 is column 2. x = 20
  // gives column 10, one past the last, and must be refused before a pixel is read.
  const Row rows[] = {
      {17, 25, 1, true},    // opaque half
      {12, 25, 1, false},   // transparent half
      {17, 25, 255, true},  // fully opaque
      {20, 25, 1, false},   // right edge: inside the box, outside the frame
      {17, 30, 1, false},   // bottom edge
      {5, 25, 0, false},    // outside the box even with tolerance 0
  };
  for (const Row& row : rows) {
    EXPECT_EQ(BkCollision::pixelPerfectPointCheck(row.x, row.y, s.get(), row.tolerance), row.passes)
        << row.x << "," << row.y;
  }
  // In tile mode the sprite's alpha scales the pixel's.
  s->set_alpha(0.5);
  // Half of the pixel's 255 is 127.5, which meets a tolerance of 127 but not 128.
  EXPECT_TRUE(BkCollision::pixelPerfectPointCheck(17, 25, s.get(), 127));
  EXPECT_FALSE(BkCollision::pixelPerfectPointCheck(17, 25, s.get(), 128));
}

TEST_F(BkCollisionTest, RegistryFrontUsesFullOpacityAndIsReachableByName) {
  // Must come before the lookups by name below, which find only registered classes.
  BkG::registerClasses();
  auto a = box(0, 0, 10, 10);
  auto faint = box(5, 0, 10, 10, 0xFE00FF00);
  auto solid = box(5, 0, 10, 10);
  EXPECT_FALSE(BkG::pixelPerfectOverlap(a.get(), faint.get(), 255, camera.get()));
  EXPECT_TRUE(BkG::pixelPerfectOverlap(a.get(), solid.get(), 255, camera.get()));
  const rt::ClassInfo* collision = rt::ClassRegistry::instance().findClass("brindlekit.util.BkCollision");
  ASSERT_NE(collision, nullptr);
  const rt::Member* byName = collision->findStatic("pixelPerfectCheck");
  ASSERT_NE(byName, nullptr);
  // With tolerance 1 an alpha of 254 collides, so the result also shows that the third argument
  // arrives.
  EXPECT_EQ(byName->staticFunction->call({rt::Dynamic(a), rt::Dynamic(faint), rt::Dynamic(1), rt::Dynamic(camera)}),
            rt::Dynamic(true));
  const rt::Member* front = rt::ClassRegistry::instance().findClass("brindlekit.BkG")->findStatic("pixelPerfectOverlap");
  ASSERT_NE(front, nullptr);
  // The empty value leaves the tolerance at its default. Alpha 254 is then refused, unlike in the
  // call above.
  EXPECT_EQ(front->staticFunction->call({rt::Dynamic(a), rt::Dynamic(faint), rt::Dynamic(), rt::Dynamic(camera)}),
            rt::Dynamic(false));
}

}  // namespace
}  // namespace brindlekit::testing
