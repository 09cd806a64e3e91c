// The narrow phase of collision on BkObject: rectangle overlap tests against
// an object, a group or a point, and the separation that pushes two
// overlapping objects apart one axis at a time, exchanges their velocities by
// mass and elasticity and records the sides on which they touch.
//
// Separation works on movement: an object's movement this frame is its
// position minus `last`, and the side of a contact is decided by which of the
// two moved further towards the other. Objects that both stand still never
// separate. Nothing here allocates once the point pool is warm.
#include <algorithm>
#include <cmath>
#include <optional>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkObjectKind.h"
#include "brindlekit/BkTypedGroupBase.h"
#include "brindlekit/tile/BkBaseTilemap.h"
#include "runtime/Error.h"

namespace brindlekit {

rt::Ref<BkRect> BkObject::_firstSeparateBkRect;
rt::Ref<BkRect> BkObject::_secondSeparateBkRect;

namespace {

// Tile maps take over every test and separation they are part of.
BkBaseTilemap* asTilemap(BkBasic* basic) {
  return basic && basic->brindlekitType == KIND_TILEMAP ? dynamic_cast<BkBaseTilemap*>(basic) : nullptr;
}

// A pair function with a tile map on either side: the map runs it against
// each tile the other object meets, told whether it was the second of the pair.
template <class PairFunction>
std::optional<bool> handToTilemap(BkObject* object1, BkObject* object2, PairFunction function) {
  if (BkBaseTilemap* map = asTilemap(object1)) return map->overlapsWithCallback(object2, function, false, nullptr);
  if (BkBaseTilemap* map = asTilemap(object2)) return map->overlapsWithCallback(object1, function, true, nullptr);
  return std::nullopt;
}

// Strict on every edge: rectangles that only share an edge do not overlap.
bool rectanglesOverlap(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2) {
  return x1 + w1 > x2 && x1 < x2 + w2 && y1 + h1 > y2 && y1 < y2 + h2;
}

bool rectanglesOverlap(const BkRect& a, const BkRect& b) {
  return rectanglesOverlap(a.x, a.y, a.width, a.height, b.x, b.y, b.width, b.height);
}

// A destroyed object has given its points back and takes no part any more.
bool hasMotionState(const BkObject* object) { return object && object->last && object->velocity; }

BkRect& scratch(rt::Ref<BkRect>& slot) {
  if (!slot) slot = BkRect::get();
  return *slot;
}

// m2 / m1 for the velocity exchange. A mass of 0, a negative or a non-finite
// mass would make the exchange divide by zero or take the root of a negative
// number and hand NaN or infinite velocities to both objects; such a pair is
// exchanged as if the masses were equal.
double massRatio(double mass1, double mass2) {
  const bool usable = mass1 > 0 && mass2 > 0 && std::isfinite(mass1) && std::isfinite(mass2);
  if (!usable) return 1;
  const double ratio = mass2 / mass1;
  return std::isfinite(ratio) && ratio > 0 ? ratio : 1;
}

double signOf(double velocity) { return velocity > 0 ? 1 : -1; }

struct Exchanged {
  double velocity1;
  double velocity2;
};

// Two movable objects: each takes the other's momentum, scaled by the masses,
// and keeps the part of its own that its elasticity allows.
Exchanged exchangeVelocities(double vel1, double vel2, const BkObject& object1, const BkObject& object2) {
  const double ratio = massRatio(object1.mass, object2.mass);
  const double n1 = std::sqrt(vel2 * vel2 * ratio) * signOf(vel2);
  const double n2 = std::sqrt(vel1 * vel1 / ratio) * signOf(vel1);
  const double average = (n1 + n2) * 0.5;
  return {average + (n1 - average) * object1.elasticity, average + (n2 - average) * object2.elasticity};
}

// Which side of a contact each object touched on one axis.
struct AxisSides {
  int32_t towardsPositive;  // RIGHT or DOWN
  int32_t towardsNegative;  // LEFT or UP
};

// The signed overlap once the swept rectangles are known to meet: positive
// when object1 moved further in the positive direction, negative otherwise.
double resolveAxisOverlap(BkObject& object1, BkObject& object2, double delta1, double delta2, double position1,
                          double size1, double position2, double size2, bool checkMaxOverlap, AxisSides sides) {
  const double limit = checkMaxOverlap ? std::abs(delta1) + std::abs(delta2) + BkObject::SEPARATE_BIAS : 0;
  if (delta1 > delta2) {
    const double overlap = position1 + size1 - position2;
    if (checkMaxOverlap && overlap > limit) return 0;
    if (!(object1.allowCollisions & sides.towardsPositive) || !(object2.allowCollisions & sides.towardsNegative)) {
      return 0;
    }
    object1.touching |= sides.towardsPositive;
    object2.touching |= sides.towardsNegative;
    return overlap;
  }
  const double overlap = position1 - size2 - position2;
  if (checkMaxOverlap && -overlap > limit) return 0;
  if (!(object1.allowCollisions & sides.towardsNegative) || !(object2.allowCollisions & sides.towardsPositive)) {
    return 0;
  }
  object1.touching |= sides.towardsNegative;
  object2.touching |= sides.towardsPositive;
  return overlap;
}

}  // namespace

bool BkObject::overlaps(BkBasic* objectOrGroup, bool inScreenSpace, BkCamera* camera) {
  if (BkTypedGroupBase* group = BkTypedGroupBase::resolveGroup(objectOrGroup)) {
    return BkTypedGroupBase::overlaps(
        [this](BkBasic* member, double x, double y, bool screen, BkCamera* cam) {
          return overlapsCallback(member, x, y, screen, cam);
        },
        group, 0, 0, inScreenSpace, camera);
  }
  if (BkBaseTilemap* map = asTilemap(objectOrGroup)) return map->overlaps(this, inScreenSpace, camera);
  auto* object = dynamic_cast<BkObject*>(objectOrGroup);
  if (!object) return false;
  if (!inScreenSpace) {
    return rectanglesOverlap(object->x, object->y, object->get_width(), object->get_height(), x, y, get_width(),
                             get_height());
  }
  if (!camera) camera = BkG::camera.get();
  if (!camera || !_point) return false;
  rt::Ref<BkPoint> other = object->getScreenPosition(BkPoint::get(), camera);
  getScreenPosition(_point, camera);
  const bool result = rectanglesOverlap(other->x(), other->y(), object->get_width(), object->get_height(),
                                        _point->x(), _point->y(), get_width(), get_height());
  other->put();
  return result;
}

bool BkObject::overlapsAt(double atX, double atY, BkBasic* objectOrGroup, bool inScreenSpace, BkCamera* camera) {
  if (BkTypedGroupBase* group = BkTypedGroupBase::resolveGroup(objectOrGroup)) {
    return BkTypedGroupBase::overlaps(
        [this](BkBasic* member, double x, double y, bool screen, BkCamera* cam) {
          return overlapsAtCallback(member, x, y, screen, cam);
        },
        group, atX, atY, inScreenSpace, camera);
  }
  if (BkBaseTilemap* map = asTilemap(objectOrGroup)) {
    // The map moves by the opposite of the displacement asked for.
    return map->overlapsAt(map->x - (atX - x), map->y - (atY - y), this, inScreenSpace, camera);
  }
  auto* object = dynamic_cast<BkObject*>(objectOrGroup);
  if (!object) return false;
  // In screen space the requested position plays no part: the test is the
  // one of overlaps.
  if (inScreenSpace) return overlaps(object, true, camera);
  return rectanglesOverlap(object->x, object->y, object->get_width(), object->get_height(), atX, atY, get_width(),
                           get_height());
}

bool BkObject::overlapsCallback(BkBasic* objectOrGroup, double, double, bool inScreenSpace, BkCamera* camera) {
  return overlaps(objectOrGroup, inScreenSpace, camera);
}

bool BkObject::overlapsAtCallback(BkBasic* objectOrGroup, double atX, double atY, bool inScreenSpace,
                                  BkCamera* camera) {
  return overlapsAt(atX, atY, objectOrGroup, inScreenSpace, camera);
}

double BkObject::computeOverlapX(BkObject* object1, BkObject* object2, bool checkMaxOverlap) {
  if (!hasMotionState(object1) || !hasMotionState(object2)) return 0;
  const double delta1 = object1->x - object1->last->x();
  const double delta2 = object2->x - object2->last->x();
  if (delta1 == delta2) return 0;
  // Each rectangle covers the object's horizontal path this frame, at its
  // height of the start of the frame.
  BkRect& swept1 = scratch(_firstSeparateBkRect);
  BkRect& swept2 = scratch(_secondSeparateBkRect);
  swept1.set(object1->x - std::max(delta1, 0.0), object1->last->y(), object1->get_width() + std::abs(delta1),
             object1->get_height());
  swept2.set(object2->x - std::max(delta2, 0.0), object2->last->y(), object2->get_width() + std::abs(delta2),
             object2->get_height());
  if (!rectanglesOverlap(swept1, swept2)) return 0;
  return resolveAxisOverlap(*object1, *object2, delta1, delta2, object1->x, object1->get_width(), object2->x,
                            object2->get_width(), checkMaxOverlap, {RIGHT, LEFT});
}

double BkObject::computeOverlapY(BkObject* object1, BkObject* object2, bool checkMaxOverlap) {
  if (!hasMotionState(object1) || !hasMotionState(object2)) return 0;
  const double delta1 = object1->y - object1->last->y();
  const double delta2 = object2->y - object2->last->y();
  if (delta1 == delta2) return 0;
  // The horizontal pass has already run, so the current x is used.
  BkRect& swept1 = scratch(_firstSeparateBkRect);
  BkRect& swept2 = scratch(_secondSeparateBkRect);
  swept1.set(object1->x, object1->y - std::max(delta1, 0.0), object1->get_width(),
             object1->get_height() + std::abs(delta1));
  swept2.set(object2->x, object2->y - std::max(delta2, 0.0), object2->get_width(),
             object2->get_height() + std::abs(delta2));
  if (!rectanglesOverlap(swept1, swept2)) return 0;
  return resolveAxisOverlap(*object1, *object2, delta1, delta2, object1->y, object1->get_height(), object2->y,
                            object2->get_height(), checkMaxOverlap, {DOWN, UP});
}

bool BkObject::separate(BkObject* object1, BkObject* object2) {
  const bool separatedX = separateX(object1, object2);
  const bool separatedY = separateY(object1, object2);
  return separatedX || separatedY;
}

bool BkObject::separateX(BkObject* object1, BkObject* object2) {
  if (!object1 || !object2) return false;
  if (object1->immovable && object2->immovable) return false;
  if (auto handled = handToTilemap(object1, object2, &BkObject::separateX)) return *handled;
  double overlap = computeOverlapX(object1, object2, true);
  if (overlap == 0) return false;
  const double vel1 = object1->velocity->x();
  const double vel2 = object2->velocity->x();
  if (!object1->immovable && !object2->immovable) {
    overlap *= 0.5;
    object1->set_x(object1->x - overlap);
    object2->set_x(object2->x + overlap);
    const Exchanged v = exchangeVelocities(vel1, vel2, *object1, *object2);
    object1->velocity->set_x(v.velocity1);
    object2->velocity->set_x(v.velocity2);
  } else if (!object1->immovable) {
    object1->set_x(object1->x - overlap);
    object1->velocity->set_x(vel2 - vel1 * object1->elasticity);
  } else {
    object2->set_x(object2->x + overlap);
    object2->velocity->set_x(vel1 - vel2 * object2->elasticity);
  }
  return true;
}

bool BkObject::separateY(BkObject* object1, BkObject* object2) {
  if (!object1 || !object2) return false;
  if (object1->immovable && object2->immovable) return false;
  if (auto handled = handToTilemap(object1, object2, &BkObject::separateY)) return *handled;
  double overlap = computeOverlapY(object1, object2, true);
  if (overlap == 0) return false;
  const double delta1 = object1->y - object1->last->y();
  const double delta2 = object2->y - object2->last->y();
  const double vel1 = object1->velocity->y();
  const double vel2 = object2->velocity->y();
  if (!object1->immovable && !object2->immovable) {
    overlap *= 0.5;
    object1->set_y(object1->y - overlap);
    object2->set_y(object2->y + overlap);
    const Exchanged v = exchangeVelocities(vel1, vel2, *object1, *object2);
    object1->velocity->set_y(v.velocity1);
    object2->velocity->set_y(v.velocity2);
  } else if (!object1->immovable) {
    object1->set_y(object1->y - overlap);
    object1->velocity->set_y(vel2 - vel1 * object1->elasticity);
    // Riding a moving platform: the rider takes over its horizontal step.
    if (object1->collisonXDrag && object2->active && object2->moves && delta1 > delta2) {
      object1->set_x(object1->x + object2->x - object2->last->x());
    }
  } else {
    object2->set_y(object2->y + overlap);
    object2->velocity->set_y(vel1 - vel2 * object2->elasticity);
    if (object2->collisonXDrag && object1->active && object1->moves && delta1 < delta2) {
      object2->set_x(object2->x + object1->x - object1->last->x());
    }
  }
  return true;
}

bool BkObject::updateTouchingFlags(BkObject* object1, BkObject* object2) {
  const bool touchedX = updateTouchingFlagsX(object1, object2);
  const bool touchedY = updateTouchingFlagsY(object1, object2);
  return touchedX || touchedY;
}

bool BkObject::updateTouchingFlagsX(BkObject* object1, BkObject* object2) {
  if (auto handled = handToTilemap(object1, object2, &BkObject::updateTouchingFlagsX)) return *handled;
  return computeOverlapX(object1, object2, false) != 0;
}

bool BkObject::updateTouchingFlagsY(BkObject* object1, BkObject* object2) {
  if (auto handled = handToTilemap(object1, object2, &BkObject::updateTouchingFlagsY)) return *handled;
  return computeOverlapY(object1, object2, false) != 0;
}

}  // namespace brindlekit
