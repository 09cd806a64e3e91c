/*
 * Checks how two BkObject rectangles are pushed apart, how velocity passes between them and when
 * they count as overlapping. The separation tests build an object at its start-of-frame position
 * and then move it, because side and allowed depth of a collision come from that movement, not
 * from the velocity. The static functions change both objects in place, so the tests read
 * position, velocity and touching bits afterwards. Other tests cover the overlap queries in world
 * and screen space, the walk through nested groups, and the same functions called by name through
 * the class registry.
 */
#include <cmath>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkObjectKind.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

namespace brindlekit::test {
namespace {

using BkObjectCollisionTest = CoreTest;

// An object that was at `from` at the start of the frame and is at `to` now.
struct Body {
  // The order matters: table rows fill these fields by position and leave off the trailing ones,
  // so {0, 14, 0, 14, 40, 10, true} is an immovable 40 by 10 body that stays at y 14 with velocity
  // 0 and mass 1.
  double fromX, fromY, toX, toY, width, height;
  bool immovable = false;
  double velocity = 0;  // on the axis under test
  double elasticity = 0;
  double mass = 1;
  int32_t allow = BkObject::ANY;
};

// Builds the object at `from` and then moves it with setPosition, so `from` remains its last
// position. Building it at `to` directly would leave no movement, and two objects without movement
// are not separated.
rt::Ref<BkObject> make(const Body& body, bool vertical) {
  auto object = rt::make<BkObject>(body.fromX, body.fromY, body.width, body.height);
  object->setPosition(body.toX, body.toY);
  object->set_immovable(body.immovable);
  object->elasticity = body.elasticity;
  object->mass = body.mass;
  object->set_allowCollisions(body.allow);
  // Velocity is independent of the movement above: a row can fall by 10 with velocity 0 and still
  // land.
  if (vertical) {
    object->velocity->set(0, body.velocity);
  } else {
    object->velocity->set(body.velocity, 0);
  }
  return object;
}

// Runs separateX or separateY alone for a row, so a correction on the other axis cannot blur the
// result.
TEST_F(BkObjectCollisionTest, SeparationTable) {
  using O = BkObject;
  struct Row {
    const char* what;
    bool vertical;
    Body first, second;
    bool separated;
    double firstPos, secondPos;  // on the axis under test
    // Against an immovable partner the expected value is the partner's velocity minus the own
    // velocity times elasticity: 0 - 100 * 1 = -100, or 100 - 20 * 0.5 = 90. Between movable
    // objects elasticity 0 gives a shared velocity and 1 a full exchange. With masses 1 and 4 the
    // shared velocity is 25, not the mass-weighted mean of 20, so that row pins down the exchange
    // rule in use.
    double firstVelocity, secondVelocity;
    int32_t firstTouching, secondTouching;
  };
  // A fall of 10 puts the bottom edge at 20. A floor at 14 is entered by 6, within |10| + |0| + 4
  // = 14, so the object goes back to 4; a floor at 5 is entered by 15 and nothing changes. On x,
  // an object that ends at 5 has its right edge at 15, 3 inside a partner at 12: an immovable
  // partner sends it back to 2, an immovable first object sends the partner to 15, and two movable
  // objects take 1.5 each.
  const Row rows[] = {
      {"falls 10 onto a floor, 6 inside", true, {0, 0, 0, 10, 10, 10}, {0, 14, 0, 14, 40, 10, true},
       true, 4, 14, 0, 0, O::DOWN, O::UP},
      {"falls 10 and ends 15 inside: beyond the tolerance", true, {0, 0, 0, 10, 10, 10}, {0, 5, 0, 5, 40, 10, true},
       false, 10, 5, 0, 0, O::NONE, O::NONE},
      {"overlap exactly |d1| + |d2| + 4 is resolved", true, {0, 0, 0, 10, 10, 10}, {0, 6, 0, 6, 40, 10, true},
       true, -4, 6, 0, 0, O::DOWN, O::UP},
      {"a hair beyond the tolerance is not", true, {0, 0, 0, 10, 10, 10}, {0, 5.999, 0, 5.999, 40, 10, true},
       false, 10, 5.999, 0, 0, O::NONE, O::NONE},
      {"falling object colliding only upwards", true, {0, 0, 0, 10, 10, 10, false, 0, 0, 1, O::UP},
       {0, 14, 0, 14, 40, 10, true}, false, 10, 14, 0, 0, O::NONE, O::NONE},
      {"both immovable: nothing computed", false, {0, 0, 5, 0, 10, 10, true, 100}, {12, 0, 12, 0, 10, 10, true},
       false, 5, 12, 100, 0, O::NONE, O::NONE},
      {"into an immovable wall, elasticity 0", false, {0, 0, 5, 0, 10, 10, false, 100}, {12, 0, 12, 0, 10, 10, true},
       true, 2, 12, 0, 0, O::RIGHT, O::LEFT},
      {"into an immovable wall, elasticity 1", false, {0, 0, 5, 0, 10, 10, false, 100, 1},
       {12, 0, 12, 0, 10, 10, true}, true, 2, 12, -100, 0, O::RIGHT, O::LEFT},
      {"moving left into a wall", false, {20, 0, 15, 0, 10, 10, false, -50}, {0, 0, 0, 0, 17, 10, true},
       true, 17, 0, 0, 0, O::LEFT, O::RIGHT},
      {"rising into a ceiling", true, {0, 20, 0, 12, 10, 10, false, -80}, {0, 0, 0, 0, 40, 14, true},
       true, 14, 0, 0, 0, O::UP, O::DOWN},
      {"an immovable first object pushes the second", false, {0, 0, 5, 0, 10, 10, true, 100},
       {12, 0, 12, 0, 10, 10, false, 20, 0.5}, true, 5, 15, 100, 90, O::RIGHT, O::LEFT},
      {"equal masses, elasticity 0: both take the mean", false, {0, 0, 5, 0, 10, 10, false, 100},
       {12, 0, 12, 0, 10, 10, false, 0}, true, 3.5, 13.5, 50, 50, O::RIGHT, O::LEFT},
      {"equal masses, elasticity 1: velocities exchanged", false, {0, 0, 5, 0, 10, 10, false, 100, 1},
       {12, 0, 12, 0, 10, 10, false, 0, 1}, true, 3.5, 13.5, 0, 100, O::RIGHT, O::LEFT},
      {"second four times heavier", false, {0, 0, 5, 0, 10, 10, false, 100, 0, 1},
       {12, 0, 12, 0, 10, 10, false, 0, 0, 4}, true, 3.5, 13.5, 25, 25, O::RIGHT, O::LEFT},
      {"same movement on the axis: never separated", false, {0, 0, 5, 0, 10, 10}, {3, 0, 8, 0, 10, 10},
       false, 5, 8, 0, 0, O::NONE, O::NONE},
      {"both still, deep overlap", false, {0, 0, 0, 0, 10, 10}, {2, 0, 2, 0, 10, 10}, false, 0, 2, 0, 0, O::NONE,
       O::NONE},
      {"swept rectangles apart", false, {0, 0, 5, 0, 10, 10, false, 100}, {0, 30, 0, 30, 10, 10, true}, false, 5,
       0, 100, 0, O::NONE, O::NONE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto first = make(row.first, row.vertical);
    auto second = make(row.second, row.vertical);
    const bool separated = row.vertical ? BkObject::separateY(first.get(), second.get())
                                        : BkObject::separateX(first.get(), second.get());
    EXPECT_EQ(separated, row.separated);
    EXPECT_NEAR(row.vertical ? first->y : first->x, row.firstPos, 1e-9);
    EXPECT_NEAR(row.vertical ? second->y : second->x, row.secondPos, 1e-9);
    EXPECT_NEAR(row.vertical ? first->velocity->y() : first->velocity->x(), row.firstVelocity, 1e-9);
    EXPECT_NEAR(row.vertical ? second->velocity->y() : second->velocity->x(), row.secondVelocity, 1e-9);
    // The bits are compared as a whole, so a stray bit for another side fails as well.
    EXPECT_EQ(first->touching, row.firstTouching);
    EXPECT_EQ(second->touching, row.secondTouching);
  }
}

// A mass of 0 or below would divide by zero in the exchange; the pair is
// exchanged as if the masses were equal, and no velocity becomes NaN.
TEST_F(BkObjectCollisionTest, UnusableMassesExchangeAsEqual) {
  for (double mass : {0.0, -2.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
    SCOPED_TRACE(mass);
    auto first = make({0, 0, 5, 0, 10, 10, false, 100, 0, mass}, false);
    auto second = make({12, 0, 12, 0, 10, 10, false, 0}, false);
    ASSERT_TRUE(BkObject::separateX(first.get(), second.get()));
    EXPECT_DOUBLE_EQ(first->velocity->x(), 50);
    EXPECT_DOUBLE_EQ(second->velocity->x(), 50);
    // The unusable mass now sits on the second object, since the two masses play different parts
    // in a ratio. Velocities 0 and -30 still settle at their mean of -15.
    auto third = make({0, 0, 5, 0, 10, 10, false, 0}, false);
    auto fourth = make({12, 0, 12, 0, 10, 10, false, -30, 0, mass}, false);
    ASSERT_TRUE(BkObject::separateX(third.get(), fourth.get()));
    EXPECT_DOUBLE_EQ(third->velocity->x(), -15);
    EXPECT_DOUBLE_EQ(fourth->velocity->x(), -15);
  }
}

// Landing on a moving platform also shifts the rider sideways by the platform's movement in this
// frame. The platform goes from x 0 to 3 and the rider from y 8 to 12, so the rider is lifted to
// 10 and, where it is carried, shifted from 5 to 8.
TEST_F(BkObjectCollisionTest, RidingAMovingPlatform) {
  struct Row {
    const char* what;
    // platformFirst swaps the arguments: the rider must be the one carried in either position.
    bool platformFirst, xDrag, platformMoves;
    double riderX;
  };
  const Row rows[] = {
      {"rider first: carried 3 right", false, true, true, 8},
      {"platform first: carried 3 right", true, true, true, 8},
      {"rider without x drag stays", false, false, true, 5},
      {"platform that does not move carries nothing", false, true, false, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto platform = rt::make<BkObject>(0, 20, 100, 10);
    // Set after construction, so 0 stays the last position and the platform has a movement of 3 to
    // pass on.
    platform->set_x(3);
    platform->set_immovable(true);
    platform->set_moves(row.platformMoves);
    auto rider = rt::make<BkObject>(5, 8, 10, 10);
    rider->set_y(12);  // sinks 2 into the platform
    rider->collisonXDrag = row.xDrag;
    const bool separated = row.platformFirst ? BkObject::separate(platform.get(), rider.get())
                                             : BkObject::separate(rider.get(), platform.get());
    EXPECT_TRUE(separated);
    EXPECT_DOUBLE_EQ(rider->y, 10);
    EXPECT_DOUBLE_EQ(rider->x, row.riderX);
    // Being immovable, the platform takes no share of the correction and is not shifted by the
    // rider.
    EXPECT_DOUBLE_EQ(platform->x, 3);
    EXPECT_TRUE(rider->isTouching(BkObject::FLOOR));
  }
}

TEST_F(BkObjectCollisionTest, SeparateResolvesXFirstThenYWithTheCorrectedX) {
  // Moving diagonally into a corner: x is pushed back first, and the vertical
  // test then no longer finds the wall under the object.
  auto mover = rt::make<BkObject>(0, 0, 10, 10);
  // The right edge ends at 14, 2 inside the wall. After x goes back to 2 the edges only touch,
  // which leaves nothing for the vertical test.
  mover->setPosition(4, 4);
  auto wall = rt::make<BkObject>(12, 0, 10, 40);
  wall->set_immovable(true);
  EXPECT_TRUE(BkObject::separate(mover.get(), wall.get()));
  EXPECT_DOUBLE_EQ(mover->x, 2);
  EXPECT_DOUBLE_EQ(mover->y, 4);
  // Compared for equality, because a vertical bit next to RIGHT would mean that the y pass had
  // still seen the wall.
  EXPECT_EQ(mover->touching, BkObject::RIGHT);
}

TEST_F(BkObjectCollisionTest, TouchingFlagsWithoutMovingAndJustTouched) {
  // Already 5 inside, it sinks 2 more: 7 is beyond the tolerance of 2 + 4.
  auto faller = rt::make<BkObject>(0, 15, 10, 10);
  faller->set_y(17);
  auto floor = rt::make<BkObject>(0, 20, 100, 10);
  // The flags are set even at a depth that separation would refuse, and the faller stays where it
  // is.
  EXPECT_TRUE(BkObject::updateTouchingFlags(faller.get(), floor.get()));
  EXPECT_DOUBLE_EQ(faller->y, 17);
  EXPECT_EQ(faller->touching, BkObject::FLOOR);
  EXPECT_EQ(floor->touching, BkObject::CEILING);
  // The last argument switches the depth limit on, so the same overlap of 7 is reported as 0.
  EXPECT_DOUBLE_EQ(BkObject::computeOverlapY(faller.get(), floor.get(), true), 0);

  // justTouched holds in the first frame of a landing only.
  faller->update(0);
  faller->touching = BkObject::FLOOR;
  EXPECT_TRUE(faller->isTouching(BkObject::FLOOR));
  EXPECT_FALSE(faller->justTouched(BkObject::FLOOR));
  faller->update(0);
  faller->update(0);
  faller->touching = BkObject::FLOOR;
  EXPECT_TRUE(faller->justTouched(BkObject::FLOOR));
}

// UP alone is enough to count as solid. Switching solid off overwrites the mask and keeps no copy,
// so an object that collides only from above needs its mask set again after solid is switched back
// on.
TEST_F(BkObjectCollisionTest, SolidRestoresAnyNotTheEarlierMask) {
  auto object = rt::make<BkObject>();
  object->set_allowCollisions(BkObject::UP);
  EXPECT_TRUE(object->get_solid());
  object->set_solid(false);
  EXPECT_EQ(object->allowCollisions, BkObject::NONE);
  EXPECT_FALSE(object->get_solid());
  object->set_solid(true);
  EXPECT_EQ(object->allowCollisions, BkObject::ANY);
}

TEST_F(BkObjectCollisionTest, DestroyedObjectsTakeNoPart) {
  auto mover = rt::make<BkObject>(0, 0, 10, 10);
  // The right edge ends at 15, 3 inside the other's rectangle, so only the destruction can turn
  // the result false.
  mover->set_x(5);
  auto other = rt::make<BkObject>(12, 0, 10, 10);
  other->destroy();
  EXPECT_FALSE(BkObject::separate(mover.get(), other.get()));
  EXPECT_FALSE(BkObject::separate(nullptr, mover.get()));
  EXPECT_DOUBLE_EQ(mover->x, 5);
}

TEST_F(BkObjectCollisionTest, WorldOverlapEdgesAreStrict) {
  auto self = rt::make<BkObject>(10, 10, 10, 10);
  struct Row {
    double x, y, w, h;
    bool overlaps;
  };
  // This object covers 10 to 20 on both axes. A partner at 0 with size 10 ends exactly at 10 and
  // does not count; with size 10.5 it does.
  const Row rows[] = {
      {0, 0, 10, 10, false},   {0, 0, 10.5, 10.5, true}, {20, 10, 5, 5, false},
      {19.9, 19.9, 5, 5, true}, {12, 12, 1, 1, true},    {10, 0, 10, 10, false},
  };
  for (const Row& row : rows) {
    auto other = rt::make<BkObject>(row.x, row.y, row.w, row.h);
    EXPECT_EQ(self->overlaps(other.get()), row.overlaps) << row.x << "," << row.y;
    // Placed at the other's position, this object always overlaps a sized object.
    EXPECT_TRUE(self->overlapsAt(row.x, row.y, other.get()));
  }
  EXPECT_FALSE(self->overlapsAt(30, 30, rt::make<BkObject>(10, 10, 10, 10).get()));
  // Points follow half-open edges: the top left corner belongs to the object, while x 20 on the
  // right edge is already outside.
  EXPECT_TRUE(self->overlapsPoint(BkPoint::get(10, 10)));
  EXPECT_FALSE(self->overlapsPoint(BkPoint::get(20, 10)));
}

TEST_F(BkObjectCollisionTest, ScreenSpaceUsesTheScrollFactors) {
  BkG::width = 640;
  BkG::height = 480;
  BkG::cameras->reset();
  // With the scroll at 95 the object at x 100 appears at 5, while scroll factor 0 keeps the other
  // at 0. They overlap on screen although they are 100 apart in the world.
  BkG::camera->scroll->set(95, 0);
  auto pinned = rt::make<BkObject>(0, 0, 10, 10);
  pinned->scrollFactor->set(0, 0);
  auto scrolled = rt::make<BkObject>(100, 0, 10, 10);
  EXPECT_FALSE(pinned->overlaps(scrolled.get()));
  EXPECT_TRUE(pinned->overlaps(scrolled.get(), true));
  EXPECT_TRUE(scrolled->overlaps(pinned.get(), true));
  // In screen space the position asked for plays no part.
  for (double x : {-500.0, 0.0, 700.0}) EXPECT_TRUE(pinned->overlapsAt(x, x, scrolled.get(), true));
  // Read after several screen-space calls, so the next one can use points that are already pooled;
  // a point not given back would shorten the pool.
  const int32_t pooled = BkPoint::get_pool().get_length();
  pinned->overlaps(scrolled.get(), true);
  EXPECT_EQ(BkPoint::get_pool().get_length(), pooled);  // the other's point went back
}

TEST_F(BkObjectCollisionTest, OverlapSearchesNestedGroupsDepthFirst) {
  auto self = rt::make<BkObject>(0, 0, 10, 10);
  auto outer = rt::make<BkGroup>();
  auto inner = rt::make<BkGroup>();
  auto far = rt::make<BkObject>(100, 100, 5, 5);
  auto hidden = rt::make<BkObject>(5, 5, 10, 10);
  hidden->exists = false;  // the object tests walk every non-null member
  outer->add(far);
  outer->add(inner);
  // Nothing to hit yet: `far` is out of reach and `inner` is empty.
  EXPECT_FALSE(self->overlaps(outer.get()));
  inner->add(hidden);
  EXPECT_TRUE(self->overlaps(outer.get()));
  EXPECT_TRUE(self->overlapsAt(0, 0, outer.get()));
  EXPECT_FALSE(self->overlapsAt(200, 200, outer.get()));
  // Placed at 97 this object reaches 107 and meets `far`, which starts at 100; `hidden` ends at
  // 15.
  EXPECT_TRUE(self->overlapsAt(97, 97, outer.get()));

  // The group walk stops at the first true and passes its arguments on.
  std::vector<BkBasic*> seen;
  // The callback receives the nested group itself before anything inside it. `hidden` is missing
  // from the list because the walk ended at `inner`.
  const bool found = BkTypedGroupBase::overlaps(
      [&](BkBasic* member, double x, double y, bool screen, BkCamera* camera) {
        seen.push_back(member);
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, 2);
        EXPECT_TRUE(screen);
        EXPECT_EQ(camera, nullptr);
        return member == inner.get();
      },
      outer.get(), 1, 2, true, nullptr);
  EXPECT_TRUE(found);
  EXPECT_EQ(seen, (std::vector<BkBasic*>{far.get(), inner.get()}));
  // A null group gives false even with a callback that accepts everything.
  EXPECT_FALSE(BkTypedGroupBase::overlaps([](BkBasic*, double, double, bool, BkCamera*) { return true; }, nullptr, 0, 0,
                                          false, nullptr));
}

TEST_F(BkObjectCollisionTest, SeparationByName) {
  BkG::registerClasses();
  auto mover = rt::make<BkObject>(0, 0, 10, 10);
  mover->set_x(5);
  auto wall = rt::make<BkObject>(12, 0, 10, 10);
  wall->set_immovable(true);
  const rt::ClassInfo* objectClass = rt::ClassRegistry::instance().findClass("brindlekit.BkObject");
  ASSERT_NE(objectClass, nullptr);
  const rt::Member* separate = objectClass->findStatic("separate");
  ASSERT_NE(separate, nullptr);
  const rt::Dynamic result = separate->staticFunction->call({rt::Dynamic(mover), rt::Dynamic(wall)});
  EXPECT_EQ(result, rt::Dynamic(true));
  EXPECT_DOUBLE_EQ(mover->x, 2);
  // Optional arguments are left out here. The answer is false because separation left the mover's
  // right edge at 2 + 10 = 12, exactly on the wall's left edge.
  const rt::Dynamic overlaps =
      rt::Reflect::callMethod(rt::Dynamic(mover), "overlaps", std::vector<rt::Dynamic>{rt::Dynamic(wall)});
  EXPECT_EQ(overlaps, rt::Dynamic(false));
}

}  // namespace
}  // namespace brindlekit::test
