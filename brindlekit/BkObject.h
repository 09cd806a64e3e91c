#pragma once
// A basic object with a position, a size, an angle, linear and angular
// motion, health, a scroll factor for cameras and the flags the collision
// code reads. Sprites, sprite groups and tile maps derive from it.
//
// Every change of position, size or angle goes through the virtual setters
// and every size is read through get_width / get_height, so subclasses can
// react. The motion points come from the point pool once, at construction,
// and go back at destroy: updates allocate nothing.
#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "brindlekit/BkAxes.h"
#include "brindlekit/BkBasic.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/math/BkVelocity.h"
#include "brindlekit/util/BkExactType.h"
#include "brindlekit/util/BkPath.h"
#include "brindlekit/util/BkPrefetch.h"

namespace brindlekit {

// Aligned to a cache line: groups walk thousands of objects every frame, and
// the field order below counts on knowing where the lines fall.
class alignas(64) BkObject : public BkBasic {
 public:
  static constexpr int32_t LEFT = 0x0001;
  static constexpr int32_t RIGHT = 0x0010;
  static constexpr int32_t UP = 0x0100;
  static constexpr int32_t DOWN = 0x1000;
  static constexpr int32_t NONE = 0;
  static constexpr int32_t CEILING = UP;
  static constexpr int32_t FLOOR = DOWN;
  static constexpr int32_t WALL = LEFT | RIGHT;
  static constexpr int32_t ANY = LEFT | RIGHT | UP | DOWN;

  // Default of pixelPerfectPosition for new objects; the registry sets it
  // from the render path.
  static bool defaultPixelPerfectPosition;
  static double SEPARATE_BIAS;

  // The fields are ordered by use, for a frame's walk over many objects:
  // the object starts on a cache line (see the class's alignment), and with
  // the 40 bytes of BkBasic before them, position and angle share the first
  // line; the motion fields fill the second and the start of the third (what
  // every update reads and writes), then come what the draw reads (pixel
  // flags, scroll factor, its scratch point), then what only collision,
  // health and the rarer queries use. A sprite's update and draw fields
  // follow in its own part.
  double x = 0;
  double y = 0;
  double angle = 0;
  rt::Ref<BkPoint> velocity;
  rt::Ref<BkPoint> acceleration;
  rt::Ref<BkPoint> drag;
  rt::Ref<BkPoint> maxVelocity;
  // The position at the start of the latest update.
  rt::Ref<BkPoint> last;
  double angularVelocity = 0;
  double angularAcceleration = 0;
  double angularDrag = 0;
  double maxAngular = 10000;
  // Moves the object while it is active; written through set_path.
  rt::Ref<BkPath> path;
  int32_t touching = NONE;
  int32_t wasTouching = NONE;
  bool moves = true;
  bool pixelPerfectPosition = true;
  // Unset: the camera decides.
  std::optional<bool> pixelPerfectRender;
  rt::Ref<BkPoint> scrollFactor;
  // Scratch values reused by the screen queries.
  rt::Ref<BkPoint> _point = BkPoint::get();
  double width = 0;
  double height = 0;
  rt::Ref<BkRect> _rect = BkRect::get();
  double mass = 1;
  double elasticity = 0;
  double health = 1;
  int32_t allowCollisions = ANY;
  bool immovable = false;
  bool collisonXDrag = true;

  // Create with rt::make: construct() applies the position and size through
  // the setters and runs initVars, so overrides in subclasses take part.
  explicit BkObject(double x = 0, double y = 0, double width = 0, double height = 0);
  ~BkObject() override;
  void construct() override;
  static void registerClass();

  virtual void initVars();
  // For the memory hints a group walk gives ahead of the member it works on
  // (BkSprite's prefetch helpers build on these two; Pass is BkBasic's):
  // the lines of the object's fields the pass reads, but the first (flags,
  // position, angle: read by every pass), which the walk asks for on its
  // own, further ahead.
  void prefetchObjectFieldsPastFirstLine(Pass pass) const;
  // The objects those fields point at that the pass reads.
  void prefetchObjectParts(Pass pass) const;
  void update(double elapsed) override;
  // The whole of update, for an object whose position and angle setters are
  // known to be the engine's own (exactly a BkObject or BkSprite: the caller
  // has made sure), when the step calls nothing: `last` and the velocity are
  // plain points, no path runs, the object moves and does not turn by
  // itself. Then it runs the step and answers true; otherwise it changes
  // nothing and answers false. Inline, so that a group walk steps such
  // members without a call; a sprite's own form also covers its animation
  // (BkSprite::updateWithoutCalls).
  bool stepWithoutCalls(double elapsed);
  void updateMotion(double elapsed);
  void destroy() override;

  virtual rt::Ref<BkPoint> getScreenPosition(rt::Ref<BkPoint> point = nullptr, BkCamera* camera = nullptr);
  virtual void reset(double x, double y);
  virtual bool isOnScreen(BkCamera* camera = nullptr);
  virtual void setPosition(double x = 0, double y = 0);
  virtual void setSize(double width, double height);
  virtual double set_x(double value);
  virtual double set_y(double value);
  virtual double set_width(double value);
  virtual double set_height(double value);
  virtual double get_width() const;
  virtual double get_height() const;
  virtual bool set_solid(bool value);
  virtual double set_angle(double value);
  virtual bool set_moves(bool value);
  virtual bool set_immovable(bool value);
  virtual bool set_pixelPerfectRender(std::optional<bool> value);

  rt::Ref<BkPoint> getPosition(rt::Ref<BkPoint> point = nullptr) const;
  // Whether the point lies in [x, x + width) x [y, y + height); in screen
  // space the point minus the camera's scroll is tested against the object's
  // screen position in that camera (null: BkG.camera). A weak point goes back.
  virtual bool overlapsPoint(const rt::Ref<BkPoint>& point, bool inScreenSpace = false, BkCamera* camera = nullptr);
  rt::Ref<BkPoint> getMidpoint(rt::Ref<BkPoint> point = nullptr) const;
  rt::Ref<BkRect> getHitbox(rt::Ref<BkRect> rect = nullptr) const;
  // The object's own scratch rectangle: the next call overwrites it.
  const rt::Ref<BkRect>& getBoundingBox(BkCamera& camera);
  bool isPixelPerfectRender(BkCamera* camera = nullptr) const;
  bool inWorldBounds() const;
  BkObject& screenCenter(BkAxes axes = BkAxes::XY);
  void hurt(double damage);
  bool isTouching(int32_t direction) const { return (touching & direction) > NONE; }
  bool justTouched(int32_t direction) const {
    return (touching & direction) > NONE && (wasTouching & direction) <= NONE;
  }
  bool get_solid() const { return (allowCollisions & ANY) != NONE; }
  int32_t set_allowCollisions(int32_t value) { return allowCollisions = value; }
  // Binds the new path to this object and unbinds the old one.
  const rt::Ref<BkPath>& set_path(const rt::Ref<BkPath>& value);

  std::string toString() const override;

  // --- overlap tests and separation (BkObjectCollision.cpp) ---

  // Scratch rectangles of the separation code, shared by every overlap
  // computation (made on first use, never released).
  static rt::Ref<BkRect> _firstSeparateBkRect;
  static rt::Ref<BkRect> _secondSeparateBkRect;

  // Whether this object's rectangle overlaps the object's, or any member's of
  // a group (depth-first, stopping at the first hit). Edges that only touch
  // do not overlap. In screen space both are placed on the camera (null:
  // BkG.camera) by their scroll factors.
  virtual bool overlaps(BkBasic* objectOrGroup, bool inScreenSpace = false, BkCamera* camera = nullptr);
  // The same with this object's top-left corner at (x, y).
  virtual bool overlapsAt(double x, double y, BkBasic* objectOrGroup, bool inScreenSpace = false,
                          BkCamera* camera = nullptr);
  // The forms a group walk calls for each member.
  bool overlapsCallback(BkBasic* objectOrGroup, double x, double y, bool inScreenSpace, BkCamera* camera);
  bool overlapsAtCallback(BkBasic* objectOrGroup, double x, double y, bool inScreenSpace, BkCamera* camera);

  // Pushes two overlapping objects apart, x first, then y (both always run).
  static bool separate(BkObject* object1, BkObject* object2);
  static bool separateX(BkObject* object1, BkObject* object2);
  static bool separateY(BkObject* object1, BkObject* object2);
  // The signed overlap to resolve on the axis (0: none) from this frame's
  // movement; records the touching sides when it is not 0.
  static double computeOverlapX(BkObject* object1, BkObject* object2, bool checkMaxOverlap = true);
  static double computeOverlapY(BkObject* object1, BkObject* object2, bool checkMaxOverlap = true);
  // Only records the touching sides; any amount of overlap counts.
  static bool updateTouchingFlags(BkObject* object1, BkObject* object2);
  static bool updateTouchingFlagsX(BkObject* object1, BkObject* object2);
  static bool updateTouchingFlagsY(BkObject* object1, BkObject* object2);
  // Reopens the class's registration to add the members above; called by
  // BkG::registerClasses after registerClass.
  static void registerCollisionMembers();

 protected:
  // --- the parts of the step without calls (inline, below) ---

  // Whether the point's setters only store (not a subclass such as a
  // callback point, which must see each half step).
  static bool isPlainPoint(const BkPoint& point) { return isExactly<BkPoint>(point); }
  // Equal and of the same sign (0 and -0 differ); NaN never counts as
  // unchanged, as the sprite's angle setter treats NaN as a change.
  static bool sameAngle(double a, double b);
  // No angular velocity, acceleration or drag, each +0 to the bit (most
  // objects never turn by themselves): the velocity rule then gives +0
  // again, whatever the limit and the time, so the change is +0 without
  // working it out.
  bool isAtAngularRest() const;
  // Whether this step calls nothing, for the engine's setters (see
  // stepWithoutCalls): the angle also stays as it is (the step adds
  // +0 * elapsed: -0 may turn to +0, NaN never counts as unchanged, and a
  // step of infinite or NaN length gives NaN).
  bool callsNothingThisStep(double elapsed) const;
  // The linear motion for the engine's own setters and a plain velocity
  // point: nobody sees the values between the setter calls, so the point
  // and the position take the results once.
  void moveWithKnownSetters(double elapsed);
};

inline bool BkObject::sameAngle(double a, double b) {
  return a == b && std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

inline bool BkObject::isAtAngularRest() const {
  return (std::bit_cast<uint64_t>(angularVelocity) | std::bit_cast<uint64_t>(angularAcceleration) |
          std::bit_cast<uint64_t>(angularDrag)) == 0;
}

inline bool BkObject::callsNothingThisStep(double elapsed) const {
  return isPlainPoint(*last) && !(path && path->active) && moves && isPlainPoint(*velocity) && isAtAngularRest() &&
         sameAngle(angle + angularVelocity * elapsed, angle);
}

inline void BkObject::moveWithKnownSetters(double elapsed) {
  // One axis: the velocity after the step and the position change, with the
  // same operations, in the same order, as the setter form (updateMotion).
  struct AxisStep {
    double velocity;
    double step;
  };
  const auto integrate = [elapsed](double velocity, double acceleration, double drag, double max) {
    const double delta = 0.5 * (BkVelocity::computeVelocity(velocity, acceleration, drag, max, elapsed) - velocity);
    velocity += delta;
    const double step = velocity * elapsed;
    velocity += delta;
    return AxisStep{velocity, step};
  };
  // Each axis reads only its own components, so the order of the axes
  // changes nothing even when the points are one.
  BkPoint& point = *velocity;
  const AxisStep alongX = integrate(point.x(), acceleration->x(), drag->x(), maxVelocity->x());
  const AxisStep alongY = integrate(point.y(), acceleration->y(), drag->y(), maxVelocity->y());
  point.BkPoint::set(alongX.velocity, alongY.velocity);
  x += alongX.step;
  y += alongY.step;
}

inline bool BkObject::stepWithoutCalls(double elapsed) {
  // A destroyed object has given its points back; update leaves it alone.
  if (!last || !callsNothingThisStep(elapsed)) return false;
  // What update's calls would do in this case.
  last->BkPoint::set(x, y);
  moveWithKnownSetters(elapsed);
  wasTouching = touching;
  touching = NONE;
  return true;
}

inline void BkObject::prefetchObjectFieldsPastFirstLine(Pass pass) const {
  // The lines of the fields the pass reads (see the field order above),
  // from the line after the first; collision and health fields stay out.
  if (pass == Pass::Update) {
    prefetchFields(this, &velocity, &moves);
  } else {
    prefetchFields(this, &pixelPerfectPosition, &_point);
  }
}

inline void BkObject::prefetchObjectParts(Pass pass) const {
  if (pass == Pass::Update) {
    // The motion calls through `last` and `velocity` and only reads the
    // coordinates of the other three, once.
    prefetchObjects(last.get(), velocity.get());
    prefetchCoordinatesOnce(acceleration.get());
    prefetchCoordinatesOnce(drag.get());
    prefetchCoordinatesOnce(maxVelocity.get());
  } else {
    // The draw writes the scratch point and reads the scroll factor.
    prefetchObjects(_point.get());
    prefetchCoordinates(scrollFactor.get());
  }
}

}  // namespace brindlekit
