// Objects and groups against tile maps: the engine hands every test and
// separation with a map on either side to the map, telling it which side of
// the pair it was; the tables mirror the object-against-object checks.
#include <gtest/gtest.h>

#include <vector>

#include "GridTilemap.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/ThrownMessage.h"
#include "brindlekit/core/CoreTestSupport.h"

namespace brindlekit::tile_test {
namespace {

using BkTilemapCollisionTest = test::CoreTest;

// A row of five tiles at (0, 0) with a solid one at column 3 (x 30 to 40).
rt::Ref<GridTilemap> wallRow() {
  auto map = rt::make<GridTilemap>();
  map->loadMapFromCSV("0,0,0,1,0", BkGraphicAsset{});
  return map;
}

// A 10 x 8 object that was at `fromX` and is at `toX` now, at y 1.
rt::Ref<BkObject> mover(double fromX, double toX) {
  auto object = rt::make<BkObject>(fromX, 1, 10, 8);
  object->set_x(toX);
  object->velocity->set(100, 0);
  return object;
}

struct SeparationCase {
  const char* name;
  double fromX;
  double toX;
  bool mapFirst;
  bool separated;
  double x;  // the mover afterwards
};

TEST_F(BkTilemapCollisionTest, SeparationIsHandedToTheMap) {
  const std::vector<SeparationCase> cases = {
      {"moving into the wall, map second", 15, 24, false, true, 20},
      {"moving into the wall, map first", 15, 24, true, true, 20},
      {"stopping short of the wall", 10, 19, false, false, 19},
      {"standing inside without moving", 24, 24, false, false, 24},
  };
  for (const SeparationCase& c : cases) {
    auto map = wallRow();
    auto object = mover(c.fromX, c.toX);
    const bool result = c.mapFirst ? BkObject::separate(map.get(), object.get())
                                   : BkObject::separate(object.get(), map.get());
    EXPECT_EQ(result, c.separated) << c.name;
    EXPECT_DOUBLE_EQ(object->x, c.x) << c.name;
    EXPECT_EQ(map->lastObject, object.get()) << c.name;
    EXPECT_EQ(map->lastFlip, !c.mapFirst) << c.name;
    EXPECT_FALSE(map->lastHadPosition) << c.name;
    if (c.separated) {
      EXPECT_EQ(object->touching, BkObject::RIGHT) << c.name;
      EXPECT_DOUBLE_EQ(object->velocity->x(), 0) << c.name;
    }
  }
  auto map = wallRow();
  auto object = mover(15, 24);
  EXPECT_TRUE(BkObject::updateTouchingFlags(map.get(), object.get()));
  EXPECT_DOUBLE_EQ(object->x, 24);  // flags only
  EXPECT_EQ(object->touching, BkObject::RIGHT);
}

TEST_F(BkTilemapCollisionTest, CollideAGroupWithAMapThroughTheBroadPhase) {
  auto map = wallRow();
  auto group = rt::make<BkTypedGroup<BkObject>>();
  auto blocked = mover(15, 24);
  auto free = mover(0, 5);
  group->add(blocked);
  group->add(free);
  EXPECT_TRUE(BkG::collide(group.get(), map.get()));
  EXPECT_DOUBLE_EQ(blocked->x, 20);
  EXPECT_DOUBLE_EQ(free->x, 5);
}

TEST_F(BkTilemapCollisionTest, OverlapTestsAgainstMaps) {
  auto map = wallRow();
  auto touching = rt::make<BkObject>(25, 0, 10, 10);
  auto clear = rt::make<BkObject>(0, 0, 10, 10);
  EXPECT_TRUE(touching->overlaps(map.get()));
  EXPECT_FALSE(clear->overlaps(map.get()));
  EXPECT_TRUE(map->overlaps(touching.get()));

  auto group = rt::make<BkTypedGroup<BkObject>>();
  group->add(clear);
  EXPECT_FALSE(map->overlaps(group.get()));
  group->add(touching);
  EXPECT_TRUE(map->overlaps(group.get()));

  // Asking whether `clear` would overlap at x 25 moves the map by -25 instead.
  EXPECT_TRUE(clear->overlapsAt(25, 0, map.get()));
  EXPECT_TRUE(map->lastHadPosition);
  EXPECT_DOUBLE_EQ(map->lastPositionX, -25);
  EXPECT_DOUBLE_EQ(map->lastPositionY, 0);
  EXPECT_FALSE(clear->overlapsAt(5, 0, map.get()));
  EXPECT_TRUE(map->overlapsAt(-25, 0, group.get()));

  EXPECT_TRUE(map->overlapsPoint(BkPoint::weak(35, 5)));
  EXPECT_FALSE(map->overlapsPoint(BkPoint::weak(25, 5)));
  EXPECT_FALSE(map->overlapsPoint(BkPoint::weak(35, 50)));  // off the map
  auto camera = rt::make<BkCamera>(0, 0, 100, 100);
  camera->scroll->set(10, 0);
  EXPECT_TRUE(map->overlapsPoint(BkPoint::weak(45, 5), true, camera.get()));
  EXPECT_FALSE(map->overlapsPoint(BkPoint::weak(35, 5), true, camera.get()));
  EXPECT_FALSE(map->overlaps(nullptr));
}

TEST_F(BkTilemapCollisionTest, TheBaseMapRaisesItsError) {
  auto object = rt::make<BkObject>(0, 0, 10, 10);
  object->set_x(4);
  auto map = rt::make<BkBaseTilemap>();
  for (const auto& action : std::vector<std::function<void()>>{
           [&] { BkObject::separate(object.get(), map.get()); },
           [&] { BkObject::updateTouchingFlags(map.get(), object.get()); },
           [&] { object->overlaps(map.get()); },
           [&] { object->overlapsAt(1, 1, map.get()); },
       }) {
    EXPECT_EQ(testing::thrownBy(action), "overlapsWithCallback must be implemented");
  }
}

}  // namespace
}  // namespace brindlekit::tile_test
