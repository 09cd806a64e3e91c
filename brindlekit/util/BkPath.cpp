/*
 * Moves an object along a list of points by steering its velocity. start or restart picks the
 * first node and direction from the mode; update then measures the distance to the current node,
 * lets advancePath snap to it and choose the next, and has calculateVelocity aim there. The object
 * is made immovable from the first update until onEnd gives back its earlier setting. Completion
 * functions run in the middle of this, so state is looked up again after them. The node list may
 * be shared with the caller, in which case edits on either side show on both.
 */
#include "brindlekit/util/BkPath.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkObject.h"
#include "brindlekit/math/BkMath.h"
#include "brindlekit/util/BkDestroyUtil.h"

namespace brindlekit {

// Scratch point holding the followed position during one call; the path
// runs on the main thread only, one call at a time. Held by reference so a
// script reading it by name shares it without owning it alone.
const rt::Ref<BkPoint>& BkPath::_point() {
  static const rt::Ref<BkPoint> point = rt::make<BkPoint>();
  return point;
}

BkPath::BkPath(const Nodes& nodes) : _nodes(std::make_shared<Nodes>(nodes)) {}

BkPath& BkPath::start(const NodesRef& nodes, double newSpeed, int32_t mode, bool autoRotate, bool nodesAsReference) {
  // Null keeps the list already held. A copied list still refers to the same points, so moving a
  // point moves the path either way.
  if (nodes) _nodes = nodesAsReference ? nodes : std::make_shared<Nodes>(*nodes);
  setProperties(newSpeed, mode, autoRotate);
  if (nodeCount() > 0) restart();
  return *this;
}

BkPath& BkPath::setProperties(double newSpeed, int32_t mode, bool autoRotate) {
  // Direction comes from the mode, so the sign of the speed is dropped.
  speed = std::abs(newSpeed);
  _mode = mode;
  _autoRotate = autoRotate;
  return *this;
}

BkPath& BkPath::restart() {
  finished = false;
  _firstUpdate = true;
  active = nodeCount() > 0;
  if (!active) return *this;
  // Backward modes begin at the far end: with 4 nodes nodeIndex is 3 and _inc is -1.
  if ((_mode & BACKWARD) != 0 || (_mode & LOOP_BACKWARD) != 0) {
    nodeIndex = nodeCount() - 1;
    _inc = -1;
  } else {
    nodeIndex = 0;
    _inc = 1;
  }
  return *this;
}

BkPath& BkPath::reset() {
  autoCenter = true;
  return *this;
}

// Places the object on the clamped node and then aims at the one after it: on a forward path
// setNode(2) puts it on node 2 and heads for node 3.
BkPath& BkPath::setNode(int32_t index) {
  nodeIndex = std::max(0, std::min(index, nodeCount() - 1));
  advancePath(true);
  return *this;
}

// Ends the path without calling onComplete.
BkPath& BkPath::cancel() {
  onEnd();
  if (object && object->velocity) object->velocity->set(0, 0);
  return *this;
}

void BkPath::onEnd() {
  finished = true;
  active = false;
  if (_wasObjectImmovable && object) object->set_immovable(*_wasObjectImmovable);
  // Cleared so that a second call, as when update cancels a path that advancePath already ended,
  // does not restore the setting again.
  _wasObjectImmovable.reset();
}

rt::Ref<BkPoint> BkPath::nodeAt(int32_t index) const {
  if (index < 0 || index >= nodeCount()) return nullptr;
  return (*_nodes)[static_cast<size_t>(index)];
}

// Needs a non-null object. With autoCenter an object at x 100 and 32 wide is followed at 116. The
// result is the shared scratch point, so the next call overwrites what an earlier reference shows.
BkPoint& BkPath::followedPosition() {
  BkPoint& point = *_point();
  point.set(object->x, object->y);
  if (autoCenter) point.add(object->get_width() * 0.5, object->get_height() * 0.5);
  return point;
}

void BkPath::update(double elapsed) {
  if (!object) return;
  rt::Ref<BkPath> self(this);  // a completion function may drop the path
  if (_firstUpdate) {
    _wasObjectImmovable = object->immovable;
    object->set_immovable(true);
    _firstUpdate = false;
  }
  rt::Ref<BkPoint> node = nodeAt(nodeIndex);
  if (!node) return;  // the nodes were changed under the running path
  const BkPoint& position = followedPosition();
  const double dx = node->x() - position.x();
  const double dy = node->y() - position.y();
  double distance = std::sqrt(dx * dx + dy * dy);
  if (isHorizontalOnly()) {
    distance = std::abs(dx);
  } else if (isVerticalOnly()) {
    distance = std::abs(dy);
  }
  // Closer than one frame's travel counts as arrived, which keeps the object from overshooting. At
  // speed 120 and elapsed 1/60 a step is 2, so a distance of 1.5 snaps.
  if (distance < speed * elapsed) node = advancePath(true);

  // The completion function may have cleared the object, so it is tested again.
  if (!object || speed == 0 || !object->velocity) return;
  const BkPoint& now = followedPosition();
  if (!node || (BkMath::equal(now.x(), node->x()) && BkMath::equal(now.y(), node->y()))) {
    object->velocity->set(0, 0);
  } else {
    calculateVelocity(node, isHorizontalOnly(), isVerticalOnly());
  }
  if (_autoRotate) {
    object->angularVelocity = 0;
    object->angularAcceleration = 0;
    // calculateVelocity sets angle; while the object stands on its node the last heading is kept.
    object->set_angle(angle);
  }
  // A completion function that restarted the path has set finished back to false, so the new run
  // is not cancelled here.
  if (finished) cancel();
}

// Optionally puts the object on the current node, then moves nodeIndex by _inc and settles what
// happens past either end. The mode flags are tested in order, so the first one set decides.
// Returns the node to aim at next, or null.
rt::Ref<BkPoint> BkPath::advancePath(bool snap) {
  rt::Ref<BkPath> self(this);  // a completion function may drop the path
  if (rt::Ref<BkPoint> node = nodeAt(nodeIndex); snap && node && object) {
    if (!isVerticalOnly()) {
      object->set_x(node->x());
      // Moves the centre, not the corner, onto the node: node x 100 and width 32 give x 84.
      if (autoCenter) object->set_x(object->x - object->get_width() * 0.5);
    }
    if (!isHorizontalOnly()) {
      object->set_y(node->y());
      if (autoCenter) object->set_y(object->y - object->get_height() * 0.5);
    }
  }
  nodeIndex += _inc;
  const int32_t count = nodeCount();
  if ((_mode & BACKWARD) != 0) {
    if (nodeIndex < 0) {
      nodeIndex = 0;
      // Ending comes before the callback so that a restart made inside it is not undone.
      onEnd();
      complete();
    }
  } else if ((_mode & LOOP_FORWARD) != 0) {
    if (nodeIndex >= count) {
      nodeIndex = 0;
      complete();
    }
  } else if ((_mode & LOOP_BACKWARD) != 0) {
    if (nodeIndex < 0) {
      nodeIndex = std::max(0, count - 1);
      complete();
    }
  } else if ((_mode & YOYO) != 0) {
    if (_inc < 1 && nodeIndex < 0) {
      // Turning round skips the end node just visited: with 4 nodes index -1 becomes 1 and, at the
      // other end, 4 becomes 2. A single node stays at 0.
      nodeIndex = count < 2 ? std::max(0, count - 1) : 1;
      _inc = -_inc;
      complete();
    } else if (_inc >= 1 && nodeIndex >= count) {
      nodeIndex = std::max(0, count - 2);
      _inc = -_inc;
      complete();
    }
  } else if (nodeIndex >= count) {
    nodeIndex = count - 1;
    onEnd();
    complete();
  }
  return nodeAt(nodeIndex);
}

void BkPath::complete() {
  // A copy: the function may replace or clear itself.
  if (Callback callback = onComplete) callback(rt::Ref<BkPath>(this));
}

// Angle 0 points along negative y, 90 along positive x and 180 along positive y. Movement along
// one axis sets that component directly; under the horizontal-only or vertical-only mode the other
// component is left as it was.
void BkPath::calculateVelocity(const rt::Ref<BkPoint>& node, bool horizontalOnly, bool verticalOnly) {
  if (!object || !object->velocity || !node) return;
  const BkPoint& position = followedPosition();
  BkPoint& velocity = *object->velocity;
  if (horizontalOnly || position.y() == node->y()) {
    velocity.set_x(position.x() < node->x() ? speed : -speed);
    angle = velocity.x() >= 0 ? 90 : -90;
    if (!horizontalOnly) velocity.set_y(0);
  } else if (verticalOnly || position.x() == node->x()) {
    velocity.set_y(position.y() < node->y() ? speed : -speed);
    angle = velocity.y() >= 0 ? 180 : 0;
    if (!verticalOnly) velocity.set_x(0);
  } else {
    angle = position.angleBetween(node);
    // Starts at full speed along angle 0 and turns by the angle to the node, so the speed is the
    // same in every direction.
    velocity.set(0, -speed);
    velocity.rotate(BkPoint::weak(0, 0), angle);
  }
}

BkPath& BkPath::add(double x, double y) {
  insertNode(BkPoint::get(x, y), nodeCount());
  return *this;
}

BkPath& BkPath::addAt(double x, double y, int32_t index) {
  if (index >= 0) insertNode(BkPoint::get(x, y), index);
  return *this;
}

BkPath& BkPath::addPoint(const rt::Ref<BkPoint>& node, bool asReference) {
  return addPointAt(node, nodeCount(), asReference);
}

BkPath& BkPath::addPointAt(const rt::Ref<BkPoint>& node, int32_t index, bool asReference) {
  // By reference, later changes to the caller's point move the path; otherwise only its present
  // coordinates are taken.
  if (index >= 0 && node) insertNode(asReference ? node : BkPoint::get(node->x(), node->y()), index);
  return *this;
}

// Callers pass an index of zero or more; one past the end appends, so index 10 in a list of 3
// inserts at 3.
void BkPath::insertNode(rt::Ref<BkPoint> node, int32_t index) {
  if (!_nodes) _nodes = std::make_shared<Nodes>();
  const size_t at = std::min(static_cast<size_t>(index), _nodes->size());
  _nodes->insert(_nodes->begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
}

rt::Ref<BkPoint> BkPath::remove(const rt::Ref<BkPoint>& node) {
  if (!_nodes) return nullptr;
  auto it = std::find(_nodes->begin(), _nodes->end(), node);
  if (it == _nodes->end()) return nullptr;
  // Copied before the erase so that the caller still gets the point.
  rt::Ref<BkPoint> removed = *it;
  _nodes->erase(it);
  return removed;
}

rt::Ref<BkPoint> BkPath::removeAt(int32_t index) {
  const int32_t count = nodeCount();
  if (count == 0) return nullptr;
  if (index >= count - 1) index = count - 1;
  // Negative indices count from the end and stop at the first node: with 5 nodes -2 gives 3 and -9
  // gives 0.
  if (index < 0) index = std::max(0, count + index);
  rt::Ref<BkPoint> removed = (*_nodes)[static_cast<size_t>(index)];
  _nodes->erase(_nodes->begin() + index);
  return removed;
}

rt::Ref<BkPoint> BkPath::head() const { return nodeAt(0); }

rt::Ref<BkPoint> BkPath::tail() const { return nodeAt(nodeCount() - 1); }

// Shares the given list without copying it, and leaves nodeIndex and active alone; null is
// ignored.
const BkPath::NodesRef& BkPath::set_nodes(const NodesRef& nodes) {
  if (nodes) _nodes = nodes;
  return _nodes;
}

void BkPath::destroy() {
  if (_nodes) BkDestroyUtil::putArray(_nodes.get());
  _nodes = nullptr;
  // With no object, a later update returns at its first test.
  object = nullptr;
  onComplete = nullptr;
}

}  // namespace brindlekit
