/*
 * Finds the pairs of objects whose swept rectangles overlap by sorting objects into a tree of
 * quarters and comparing only those that share a node. A root node comes first, since its reset
 * sets the minimum size every child relies on; load then fills the tree and stores the callbacks,
 * and execute walks it. Insertion and testing pass their current object, edges, list selector and
 * cursor through statics instead of arguments, so the two phases cannot be interleaved. destroy
 * ends a run by clearing the callbacks and returning the nodes for recycle to hand out again.
 */
#include "brindlekit/system/BkQuadTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "brindlekit/BkObject.h"
#include "brindlekit/BkTypedGroupBase.h"

namespace brindlekit {

int32_t BkQuadTree::divisions = 6;
int32_t BkQuadTree::_min = 0;
rt::Ref<BkObject> BkQuadTree::_object;
// The edges of the object being inserted: insert writes them once, and the descent through
// addObject reads them at every level.
double BkQuadTree::_objectLeftEdge = 0;
double BkQuadTree::_objectTopEdge = 0;
double BkQuadTree::_objectRightEdge = 0;
double BkQuadTree::_objectBottomEdge = 0;
int32_t BkQuadTree::_list = A_LIST;
bool BkQuadTree::_useBothLists = false;
BkQuadTree::ProcessCallback BkQuadTree::_processingCallback;
BkQuadTree::NotifyCallback BkQuadTree::_notifyCallback;
// The cursor over the partner list: execute points it at the first candidate and overlapNode
// advances it until it is null.
rt::Ref<BkLinkedList> BkQuadTree::_iterator;
double BkQuadTree::_objectHullX = 0;
double BkQuadTree::_objectHullY = 0;
double BkQuadTree::_objectHullWidth = 0;
double BkQuadTree::_objectHullHeight = 0;
double BkQuadTree::_checkObjectHullX = 0;
double BkQuadTree::_checkObjectHullY = 0;
double BkQuadTree::_checkObjectHullWidth = 0;
double BkQuadTree::_checkObjectHullHeight = 0;
int32_t BkQuadTree::_NUM_CACHED_QUAD_TREES = 0;
rt::Ref<BkQuadTree> BkQuadTree::_cachedTreesHead;

namespace {

// floor((width + height) / (2 * divisions)) as a 32-bit integer. A division
// count below 1 would divide by zero (or flip the sign), and a size of 0
// would let a tiny world subdivide until its nodes vanish: the count is taken
// as at least 1 and the size as at least 1 pixel.
int32_t minimumNodeSize(double width, double height, int32_t divisions) {
  // With 1280 by 720 and 6 divisions this is 2000 / 12, floored to 166.
  const double size = std::floor((width + height) / (2.0 * std::max(divisions, 1)));
  // Written as a negation so that a NaN size also ends up as 1; the next test keeps the cast
  // within range, as converting a larger double would be undefined.
  if (!(size >= 1)) return 1;
  if (size >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(size);
}

// The rectangle an object swept since the start of its latest update.
void hullOf(const BkObject& object, double& x, double& y, double& width, double& height) {
  // The smaller coordinate is the near side whichever way the object moved. Going from x 100 to
  // 130 with width 20 gives a hull at 100 with width 50, and so does going from 130 to 100.
  x = std::min(object.x, object.last->x());
  y = std::min(object.y, object.last->y());
  width = object.get_width() + std::abs(object.x - object.last->x());
  height = object.get_height() + std::abs(object.y - object.last->y());
}

// Destroys a list node or a tree node, which puts it back on its cache, and
// lets go of it.
template <class Node>
void releaseNode(rt::Ref<Node>& node) {
  if (node) node->destroy();
  node = nullptr;
}

// Asked again for each test, not just at insertion, because an earlier callback may have changed
// the object. The check of last protects hullOf, which dereferences it.
bool takesPart(const BkObject* object) { return object && object->exists && object->allowCollisions > 0 && object->last; }

}  // namespace

BkQuadTree::BkQuadTree(double x, double y, double width, double height, BkQuadTree* owner) : BkRect(x, y, width, height) {
  reset(x, y, width, height, owner);
}

rt::Ref<BkQuadTree> BkQuadTree::recycle(double x, double y, double width, double height, BkQuadTree* owner) {
  if (!_cachedTreesHead) return rt::make<BkQuadTree>(x, y, width, height, owner);
  rt::Ref<BkQuadTree> node = std::move(_cachedTreesHead);
  _cachedTreesHead = std::move(node->next);
  --_NUM_CACHED_QUAD_TREES;
  node->reset(x, y, width, height, owner);
  return node;
}

void BkQuadTree::clearCache() {
  // Each node is detached from its successor before it is let go, so a long cache is not freed by
  // nested destructors.
  while (_cachedTreesHead) {
    rt::Ref<BkQuadTree> node = std::move(_cachedTreesHead);
    _cachedTreesHead = std::move(node->next);
  }
  _NUM_CACHED_QUAD_TREES = 0;
}

void BkQuadTree::reset(double newX, double newY, double newWidth, double newHeight, BkQuadTree* owner) {
  exists = true;
  set(newX, newY, newWidth, newHeight);
  // An empty list is one node without an object, with head and tail on the same node; appendTo
  // fills that node before it links a second.
  _headA = _tailA = BkLinkedList::recycle();
  _headB = _tailB = BkLinkedList::recycle();
  if (owner) {
    copyList(owner->_headA, _tailA);
    copyList(owner->_headB, _tailB);
  } else {
    _min = minimumNodeSize(newWidth, newHeight, divisions);
  }
  // One side above the minimum is enough. With a minimum of 166, a 320 by 180 node still splits,
  // while its 160 by 90 quarters do not.
  _canSubdivide = newWidth > _min || newHeight > _min;
  _northWestTree = _northEastTree = _southEastTree = _southWestTree = nullptr;
  _leftEdge = x;
  _rightEdge = x + width;
  _halfWidth = width * 0.5;
  _midpointX = _leftEdge + _halfWidth;
  _topEdge = y;
  _bottomEdge = y + height;
  _halfHeight = height * 0.5;
  _midpointY = _topEdge + _halfHeight;
}

void BkQuadTree::appendTo(rt::Ref<BkLinkedList>& tail, const rt::Ref<BkObject>& object) {
  if (tail->object) {
    rt::Ref<BkLinkedList> node = BkLinkedList::recycle();
    tail->next = node;
    tail = std::move(node);
  }
  tail->object = object;
}

void BkQuadTree::copyList(const rt::Ref<BkLinkedList>& from, rt::Ref<BkLinkedList>& tail) {
  if (!from || !from->object) return;
  for (BkLinkedList* node = from.get(); node && node->object; node = node->next.get()) appendTo(tail, node->object);
}

// Without a second group, list B stays empty and execute pairs the objects of list A with each
// other.
void BkQuadTree::load(BkBasic* groupA, BkBasic* groupB, NotifyCallback notifyCallback, ProcessCallback processCallback) {
  add(groupA, A_LIST);
  if (groupB) {
    add(groupB, B_LIST);
    _useBothLists = true;
  } else {
    _useBothLists = false;
  }
  _notifyCallback = std::move(notifyCallback);
  _processingCallback = std::move(processCallback);
}

void BkQuadTree::add(BkBasic* basic, int32_t list) {
  _list = list;
  BkTypedGroupBase* group = BkTypedGroupBase::resolveGroup(basic);
  if (!group) {
    insert(basic);
    return;
  }
  // The length is read once, and the check inside the loop stops early should the member array be
  // missing or shorter than that.
  const int32_t count = group->length;
  for (int32_t i = 0; i < count; ++i) {
    if (!group->members || i >= static_cast<int32_t>(group->members->size())) break;
    rt::Ref<BkBasic> member = (*group->members)[i];
    if (!member || !member->exists) continue;
    if (BkTypedGroupBase::resolveGroup(member.get())) {
      add(member.get(), list);
    } else {
      insert(member.get());
    }
  }
}

void BkQuadTree::insert(BkBasic* basic) {
  // Members that are not positioned objects have nothing to collide with.
  auto* object = dynamic_cast<BkObject*>(basic);
  if (!object || !object->exists || object->allowCollisions == BkObject::NONE) return;
  _object = rt::refOf(object);
  _objectLeftEdge = object->x;
  _objectTopEdge = object->y;
  _objectRightEdge = object->x + object->get_width();
  _objectBottomEdge = object->y + object->get_height();
  addObject();
}

void BkQuadTree::addToChild(rt::Ref<BkQuadTree>& child, double childX, double childY) {
  // A quarter is made only when an object first needs it. Its reset copies the lists this node
  // already holds, so objects stored here earlier are not missed in the new quarter.
  if (!child) child = recycle(childX, childY, _halfWidth, _halfHeight, this);
  child->addObject();
}

void BkQuadTree::addObject() {
  // An object covering the whole node would land in every quarter anyway, so the descent stops
  // here.
  const bool nodeInsideObject = _leftEdge >= _objectLeftEdge && _rightEdge <= _objectRightEdge &&
                                _topEdge >= _objectTopEdge && _bottomEdge <= _objectBottomEdge;
  if (!_canSubdivide || nodeInsideObject) {
    addToList();
    return;
  }
  const bool inTopHalf = _objectTopEdge > _topEdge && _objectBottomEdge < _midpointY;
  const bool inBottomHalf = _objectTopEdge > _midpointY && _objectBottomEdge < _bottomEdge;
  // The comparisons are strict: an object that merely touches a midpoint or an outer edge is left
  // to the overlap tests below.
  if (_objectLeftEdge > _leftEdge && _objectRightEdge < _midpointX) {
    if (inTopHalf) return addToChild(_northWestTree, _leftEdge, _topEdge);
    if (inBottomHalf) return addToChild(_southWestTree, _leftEdge, _midpointY);
  }
  if (_objectLeftEdge > _midpointX && _objectRightEdge < _rightEdge) {
    if (inTopHalf) return addToChild(_northEastTree, _midpointX, _topEdge);
    if (inBottomHalf) return addToChild(_southEastTree, _midpointX, _midpointY);
  }
  // On a boundary: into every quarter the object overlaps.
  const bool touchesLeft = _objectRightEdge > _leftEdge && _objectLeftEdge < _midpointX;
  const bool touchesRight = _objectRightEdge > _midpointX && _objectLeftEdge < _rightEdge;
  const bool touchesTop = _objectBottomEdge > _topEdge && _objectTopEdge < _midpointY;
  const bool touchesBottom = _objectBottomEdge > _midpointY && _objectTopEdge < _bottomEdge;
  // In a node from 0 to 640 by 0 to 360, an object spanning x 300 to 340 and y 10 to 50 goes to
  // both upper quarters. One wholly outside a node that can split matches no quarter and is not
  // stored.
  if (touchesLeft && touchesTop) addToChild(_northWestTree, _leftEdge, _topEdge);
  if (touchesRight && touchesTop) addToChild(_northEastTree, _midpointX, _topEdge);
  if (touchesRight && touchesBottom) addToChild(_southEastTree, _midpointX, _midpointY);
  if (touchesLeft && touchesBottom) addToChild(_southWestTree, _leftEdge, _midpointY);
}

void BkQuadTree::addToList() {
  appendTo(_list == A_LIST ? _tailA : _tailB, _object);
  // A node that cannot split has no children to pass the object to.
  if (!_canSubdivide) return;
  // Nodes below a node the object covers hold it too.
  for (BkQuadTree* child : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()}) {
    if (child) child->addToList();
  }
}

bool BkQuadTree::execute() {
  bool result = false;
  if (_headA->object) {
    for (rt::Ref<BkLinkedList> entry = _headA; entry; entry = entry->next) {
      _object = entry->object;
      // With one list, partners start after the entry, so a node tests each pair of entries once;
      // with two, every entry of A meets all of B. A pair stored in several nodes is tested in
      // each, so the callbacks can run more than once for it.
      _iterator = _useBothLists ? _headB : entry->next;
      if (takesPart(_object.get()) && _iterator && _iterator->object && overlapNode()) result = true;
    }
  }
  // Children are held while they run: a callback cannot release them, but
  // the node must not depend on that.
  for (rt::Ref<BkQuadTree> child : {_northWestTree, _northEastTree, _southEastTree, _southWestTree}) {
    if (child && child->execute()) result = true;
  }
  return result;
}

bool BkQuadTree::overlapNode() {
  // Measured once for the whole partner list, so a callback that moves this object does not alter
  // its hull until execute starts it on another list; a partner's hull is measured at its turn.
  hullOf(*_object, _objectHullX, _objectHullY, _objectHullWidth, _objectHullHeight);
  bool result = false;
  while (_iterator) {
    rt::Ref<BkObject> partner = _iterator->object;
    // The same object can be in both lists when the groups share it, and must not be paired with
    // itself.
    if (partner != _object && takesPart(partner.get())) {
      hullOf(*partner, _checkObjectHullX, _checkObjectHullY, _checkObjectHullWidth, _checkObjectHullHeight);
      const bool hullsOverlap = _objectHullX + _objectHullWidth > _checkObjectHullX &&
                                _objectHullX < _checkObjectHullX + _checkObjectHullWidth &&
                                _objectHullY + _objectHullHeight > _checkObjectHullY &&
                                _objectHullY < _checkObjectHullY + _checkObjectHullHeight;
      // The processing callback runs only for overlapping hulls and can reject the pair; without
      // one, the overlap alone counts. Hulls that just share an edge do not overlap.
      if (hullsOverlap && (!_processingCallback || _processingCallback(_object.get(), partner.get()))) {
        result = true;
        if (_notifyCallback) _notifyCallback(_object.get(), partner.get());
      }
    }
    if (_iterator) _iterator = _iterator->next;
  }
  return result;
}

void BkQuadTree::destroy() {
  releaseNode(_headA);
  releaseNode(_headB);
  releaseNode(_tailA);
  releaseNode(_tailB);
  releaseNode(_northWestTree);
  releaseNode(_northEastTree);
  releaseNode(_southWestTree);
  releaseNode(_southEastTree);
  _object = nullptr;
  _processingCallback = nullptr;
  _notifyCallback = nullptr;
  exists = false;
  // The old head has to move into next before this node replaces it, or the rest of the cache
  // would be lost. Destroying a node already at the head would link it to itself, so each use ends
  // with one destroy.
  next = std::move(_cachedTreesHead);
  _cachedTreesHead = rt::refOf(this);
  ++_NUM_CACHED_QUAD_TREES;
}

}  // namespace brindlekit
