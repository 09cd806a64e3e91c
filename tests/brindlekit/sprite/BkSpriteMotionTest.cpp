// Motion of the engine's own object and sprite classes, whose setters are
// known, against the same motion taken through every setter call (a
// subclass whose setters only pass the value on): the results must be the
// same to the bit, whatever the values.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/math/BkCallbackPoint.h"
#include "brindlekit/sprite/SpriteFixture.h"

namespace brindlekit::testing {
namespace {

class BkSpriteMotionTest : public SpriteFixture {};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Passes every setter call on, counting the angle's.
template <class Base>
struct Relaying : Base {
  using Base::Base;
  // Shows that an update went through the virtual setter; without it, two objects on the same
  // short path would also agree.
  int angleCalls = 0;
  double set_x(double value) override { return Base::set_x(value); }
  double set_y(double value) override { return Base::set_y(value); }
  double set_angle(double value) override {
    ++angleCalls;
    return Base::set_angle(value);
  }
};

// The rows below fill this by position, so the order of the fields is part of the table.
struct Motion {
  const char* what;
  double velocityX, velocityY, accelerationX, accelerationY, dragX, dragY, maxX, maxY;
  double angle, angularVelocity, angularAcceleration, angularDrag, maxAngular;
  // Seconds handed to each update; zero, negative and infinite values are used on purpose.
  double elapsed;
};

// Each row sits where a shortcut could differ from the full calculation. Acceleration 1000 over
// 0.25 s would add 250, past the limit of 100. Drag 100 over 0.1 s would take off 10 from a
// velocity of 5, so it has to stop at zero. Adding +0 to -0 gives +0, so skipping an addition of
// zero shows in the sign bit. Zero times an infinite step is NaN, and comparisons with NaN are
// false, which decides how a limit acts.
const Motion kMotions[] = {
    {"drifting, turning", 100, -40, 0, 0, 0, 0, 10000, 10000, 30, 45, 0, 0, 10000, 1.0 / 60},
    {"accelerating into the limits", 0, 0, 1000, -1000, 0, 0, 100, 50, 0, 0, 90, 0, 20, 0.25},
    {"drag stops at zero, negative drag speeds up", 5, -3, 0, 0, 100, -7, 10000, 10000, 10, 3, 0, 50, 10000, 0.1},
    {"standing still at -0", -0.0, -0.0, 0, 0, 0, 0, 0, 0, -0.0, 0, 0, 0, 10000, 1.0 / 60},
    {"-0 angle under a zero spin turns to +0", 0, 0, 0, 0, 0, 0, 10000, 10000, -0.0, -0.0, 0, 0, 10000, 0.5},
    {"negative angular drag from rest turns", 0, 0, 0, 0, 0, 0, 10000, 10000, 90, 0, 0, -30, 10000, 0.5},
    {"no time passes", 70, 80, 5, 6, 1, 2, 10000, 10000, 12, 9, 1, 1, 10000, 0},
    {"NaN angle", 1, 1, 0, 0, 0, 0, 10000, 10000, kNaN, 0, 0, 0, 10000, 1.0 / 60},
    {"NaN velocity and angular velocity", kNaN, 2, 0, 0, 0, 0, 10000, 10000, 5, kNaN, 0, 0, 10000, 1.0 / 60},
    {"infinite step", 1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, kInfinity},
    // Drifting (no acceleration or drag, positive limits) and next to it.
    {"drifting beyond both limits", 300, -300, 0, 0, 0, 0, 100, 50, 0, 0, 0, 0, 10000, 0.25},
    {"drifting with -0 acceleration and drag", 7, -9, -0.0, -0.0, -0.0, -0.0, 5, 5, 0, 0, 0, 0, 10000, 0.5},
    {"infinite velocity under a finite limit", kInfinity, -kInfinity, 0, 0, 0, 0, 100, 100, 0, 0, 0, 0, 10000, 0.5},
    {"infinite velocity and limits", kInfinity, -kInfinity, 0, 0, 0, 0, kInfinity, kInfinity, 0, 0, 0, 0, 10000, 0.5},
    {"NaN limit", 300, 2, 0, 0, 0, 0, kNaN, 1, 0, 0, 0, 0, 10000, 0.5},
    {"negative limit holds a velocity of 0", 0, 5, 0, 0, 0, 0, -10, -10, 0, 0, 0, 0, 10000, 0.5},
    {"NaN acceleration, -0 limit", 4, 4, kNaN, 0, 0, 0, -0.0, 10, 0, 0, 0, 0, 10000, 0.5},
    {"drag on one axis only", 6, 6, 0, -0.0, 4, 0, 100, 100, 0, 0, 0, 0, 10000, 0.5},
    {"backwards time", 10, -10, 0, 0, 0, 0, 100, 100, -0.0, 0, 0, 0, 10000, -0.5},
    // Turning from angular rest (all +0) and next to it.
    {"-0 angle at angular rest turns to +0", 0, 0, 0, 0, 0, 0, 10000, 10000, -0.0, 0, 0, 0, 10000, 0.5},
    {"angular rest under a NaN limit", 0, 0, 0, 0, 0, 0, 10000, 10000, 15, 0, 0, 0, kNaN, 0.5},
    {"-0 angular acceleration and drag", 0, 0, 0, 0, 0, 0, 10000, 10000, 15, 0, -0.0, -0.0, 10000, 0.5},
    {"spin beyond the angular limit", 0, 0, 0, 0, 0, 0, 10000, 10000, 15, 400, 0, 0, 100, 0.5},
};

// Gives both objects of a pair the same state, so that a later difference can only come from the
// update.
void start(BkObject& object, const Motion& m, bool sharedPoint) {
  object.velocity->set(m.velocityX, m.velocityY);
  // With one point in all four roles, writing the velocity in mid-update also changes the
  // acceleration, drag and limit read after it. Values read too early or kept too long would show.
  // The row's own acceleration, drag and linear limits are not used in this case.
  if (sharedPoint) {
    // One point as velocity, acceleration, drag and limit.
    object.acceleration = object.velocity;
    object.drag = object.velocity;
    object.maxVelocity = object.velocity;
  } else {
    object.acceleration->set(m.accelerationX, m.accelerationY);
    object.drag->set(m.dragX, m.dragY);
    object.maxVelocity->set(m.maxX, m.maxY);
  }
  // Goes through the virtual setter, so on a relaying object it already counts as one angle call.
  object.set_angle(m.angle);
  object.angularVelocity = m.angularVelocity;
  object.angularAcceleration = m.angularAcceleration;
  object.angularDrag = m.angularDrag;
  object.maxAngular = m.maxAngular;
}

// Compares bit patterns because == calls -0 and +0 equal and calls NaN unequal even to itself. The
// order is position, angle, angular velocity, velocity, last position, so the index of a differing
// element tells the field.
std::vector<uint64_t> bitsOf(const BkObject& object) {
  std::vector<uint64_t> bits;
  for (double value : {object.x, object.y, object.angle, object.angularVelocity, object.velocity->x(),
                       object.velocity->y(), object.last->x(), object.last->y()}) {
    bits.push_back(std::bit_cast<uint64_t>(value));
  }
  return bits;
}

template <class Object>
void expectSameMotion(const rt::Ref<Object>& known, const rt::Ref<Relaying<Object>>& relaying, double elapsed) {
  // Read here because the set-up has already called the angle setter.
  const int angleCallsBefore = relaying->angleCalls;
  // Later steps start from what the first one left, such as a velocity already at its limit or
  // stopped by drag.
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    // Only sprites have the flag, so for plain objects this block must not be compiled at all.
    if constexpr (std::is_base_of_v<BkSprite, Object>) {
      // Cleared before each step, so the comparison below shows whether this very update set it.
      known->_angleChanged = false;
      relaying->_angleChanged = false;
    }
    known->update(elapsed);
    relaying->update(elapsed);
    EXPECT_EQ(bitsOf(*known), bitsOf(*relaying));
    if constexpr (std::is_base_of_v<BkSprite, Object>) {
      EXPECT_EQ(known->_angleChanged, relaying->_angleChanged);
    }
  }
  // The relaying object really took the setter form.
  EXPECT_EQ(relaying->angleCalls, angleCallsBefore + 3);
}

TEST_F(BkSpriteMotionTest, KnownSettersMoveToTheSameBitsAsEverySetterCall) {
  for (const Motion& m : kMotions) {
    for (bool sharedPoint : {false, true}) {
      SCOPED_TRACE(std::string(m.what) + (sharedPoint ? ", one point for all" : ""));
      // The local name already hides the fixture's method inside its own initialiser, hence the
      // `this->`.
      auto sprite = this->sprite(3, 4);
      auto relayingSprite = rt::make<Relaying<BkSprite>>(3, 4);
      // Made here and not by the fixture's method, so it is added to the fixture's list; the two
      // plain objects below are destroyed by hand instead.
      sprites.push_back(relayingSprite);
      start(*sprite, m, sharedPoint);
      start(*relayingSprite, m, sharedPoint);
      expectSameMotion<BkSprite>(sprite, relayingSprite, m.elapsed);

      // The same comparison for the base class, whose update runs without the sprite's part.
      auto object = rt::make<BkObject>(3, 4);
      auto relayingObject = rt::make<Relaying<BkObject>>(3, 4);
      start(*object, m, sharedPoint);
      start(*relayingObject, m, sharedPoint);
      expectSameMotion<BkObject>(object, relayingObject, m.elapsed);
      object->destroy();
      relayingObject->destroy();
    }
  }
}

TEST_F(BkSpriteMotionTest, ACallbackVelocitySeesEachHalfStep) {
  auto sprite = this->sprite();
  std::vector<double> seen;
  auto velocity = rt::make<BkCallbackPoint>([&](BkPoint& p) { seen.push_back(p.x()); },
                                            [&](BkPoint& p) { seen.push_back(p.y()); });
  velocity->set(10, -20);
  // Drops the reports of the starting values, so only those of the update remain.
  seen.clear();
  sprite->velocity = velocity;
  sprite->acceleration->set(4, 8);
  // The x change is 4 * 0.5 = 2, so x goes from 10 to 11 and then 12; the y change is 4, so y goes
  // from -20 to -18 and then -16. The position moves at the middle values: 11 * 0.5 = 5.5 and -18
  // * 0.5 = -9.
  sprite->update(0.5);
  // Half of each change before the position step, half after; x before y.
  EXPECT_EQ(seen, (std::vector<double>{11, 12, -18, -16}));
  EXPECT_EQ(sprite->x, 5.5);
  EXPECT_EQ(sprite->y, -9);
}

TEST_F(BkSpriteMotionTest, ACallbackLastPointHearsWhereTheUpdateStarted) {
  auto sprite = this->sprite(3, 4);
  std::vector<double> seen;
  auto last = rt::make<BkCallbackPoint>([&](BkPoint& p) { seen.push_back(p.x()); },
                                        [&](BkPoint& p) { seen.push_back(p.y()); });
  sprite->last = last;
  sprite->velocity->set(10, 20);
  // The last position is stored before the move, so the callbacks hear 3 and 4, not the 3 + 10 *
  // 0.5 = 8 and 4 + 20 * 0.5 = 14 reached afterwards.
  sprite->update(0.5);
  // Its own set: x, then y, then both (reported through the x callback).
  EXPECT_EQ(seen, (std::vector<double>{3, 4, 3}));
  EXPECT_EQ(sprite->x, 8);
  EXPECT_EQ(sprite->y, 14);
}

}  // namespace
}  // namespace brindlekit::testing
