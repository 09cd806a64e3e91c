#pragma once
// The broad phase of the registry's overlap tests: a quad tree built over the
// world bounds for one BkG::overlap call and torn down at its end. Objects go
// into the nodes their current rectangles touch (list A for the first group,
// list B for the second); each node then tests its objects in pairs by their
// swept rectangles, which also cover the movement since `last`, and hands
// each passing pair to the processing and notify callbacks.
//
// Nodes and list nodes come from two class-wide caches, so a steady game
// builds its trees without allocating. The per-object and per-pair working
// values are statics: one test runs at a time, and a callback may not start
// another one.
#include <cstdint>
#include <functional>

#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/BkLinkedList.h"

namespace brindlekit {

class BkBasic;
class BkObject;

class BkQuadTree : public BkRect {
 public:
  using ProcessCallback = std::function<bool(BkObject*, BkObject*)>;
  using NotifyCallback = std::function<void(BkObject*, BkObject*)>;

  static constexpr int32_t A_LIST = 0;
  // Any selector other than A_LIST means list B.
  static constexpr int32_t B_LIST = 1;

  // Subdivision count the minimum node size derives from.
  static int32_t divisions;
  // A node subdivides only when its width or height exceeds this.
  static int32_t _min;
  static rt::Ref<BkObject> _object;
  static double _objectLeftEdge;
  static double _objectTopEdge;
  static double _objectRightEdge;
  static double _objectBottomEdge;
  static int32_t _list;
  static bool _useBothLists;
  static ProcessCallback _processingCallback;
  static NotifyCallback _notifyCallback;
  static rt::Ref<BkLinkedList> _iterator;
  static double _objectHullX;
  static double _objectHullY;
  static double _objectHullWidth;
  static double _objectHullHeight;
  static double _checkObjectHullX;
  static double _checkObjectHullY;
  static double _checkObjectHullWidth;
  static double _checkObjectHullHeight;
  static int32_t _NUM_CACHED_QUAD_TREES;
  static rt::Ref<BkQuadTree> _cachedTreesHead;

  bool exists = false;
  bool _canSubdivide = false;
  rt::Ref<BkLinkedList> _headA;
  rt::Ref<BkLinkedList> _tailA;
  rt::Ref<BkLinkedList> _headB;
  rt::Ref<BkLinkedList> _tailB;
  rt::Ref<BkQuadTree> _northWestTree;
  rt::Ref<BkQuadTree> _northEastTree;
  rt::Ref<BkQuadTree> _southEastTree;
  rt::Ref<BkQuadTree> _southWestTree;
  double _leftEdge = 0;
  double _rightEdge = 0;
  double _topEdge = 0;
  double _bottomEdge = 0;
  double _halfWidth = 0;
  double _halfHeight = 0;
  double _midpointX = 0;
  double _midpointY = 0;
  rt::Ref<BkQuadTree> next;

  BkQuadTree(double x, double y, double width, double height, BkQuadTree* owner = nullptr);

  // A node from the cache, reset with the arguments, or a new one.
  static rt::Ref<BkQuadTree> recycle(double x, double y, double width, double height, BkQuadTree* owner = nullptr);
  // Unlinks every cached node and empties the cache.
  static void clearCache();
  static void registerClass();

  // A child (with its owner) starts with every object its owner holds; a
  // root derives the minimum node size from its area and `divisions`.
  void reset(double x, double y, double width, double height, BkQuadTree* owner = nullptr);
  void load(BkBasic* groupA, BkBasic* groupB = nullptr, NotifyCallback notifyCallback = nullptr,
            ProcessCallback processCallback = nullptr);
  // Inserts an object, or every existing member of a group (recursively),
  // into the list the selector names.
  void add(BkBasic* basic, int32_t list);
  void addObject();
  void addToList();
  // Tests the pairs of this node and of every node below it; true when any
  // pair passed.
  bool execute();
  bool overlapNode();
  // Releases the lists and the children and puts this node on the cache.
  void destroy() override;

 private:
  void insert(BkBasic* basic);
  void addToChild(rt::Ref<BkQuadTree>& child, double x, double y);
  static void appendTo(rt::Ref<BkLinkedList>& tail, const rt::Ref<BkObject>& object);
  static void copyList(const rt::Ref<BkLinkedList>& from, rt::Ref<BkLinkedList>& tail);
};

}  // namespace brindlekit
