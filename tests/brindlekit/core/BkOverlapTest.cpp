/*
 * Checks BkG::overlap and BkG::collide, which sort the objects of one or two groups into a quad
 * tree and report pairs that share a node and whose swept rectangles overlap. A pair goes to the
 * processing callback first, and only an accepted pair is notified and makes the result true. Tree
 * and list nodes come from static caches and return there after a call, so the fixture empties the
 * caches around a test, and the cache counts show how many nodes were used. The tree's working
 * state is static too, which rules out one overlap test inside another.
 */
#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "CoreTestSupport.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/system/BkLinkedList.h"
#include "brindlekit/system/BkQuadTree.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace brindlekit::test {
namespace {

using Pair = std::pair<BkObject*, BkObject*>;

// Puts the lower address first, so that a pair reported as (a, b) and as (b, a) counts as one pair
// in a set.
Pair ordered(BkObject* a, BkObject* b) { return a < b ? Pair{a, b} : Pair{b, a}; }

// Walks `next`, the link that also chains the cached nodes, to give an independent count to hold
// against the cache's own counter.
int chainLength(const BkLinkedList* node) {
  int count = 0;
  for (; node; node = node->next.get()) ++count;
  return count;
}

int chainLength(const BkQuadTree* node) {
  int count = 0;
  for (; node; node = node->next.get()) ++count;
  return count;
}

class BkOverlapTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BkG::width = 1280;
    BkG::height = 720;
    // These bounds with 6 divisions give a smallest node size of (1300 + 740) / (2 * 6) = 170, on
    // which the node counts in the tests rest.
    BkG::worldBounds->set(-10, -10, 1300, 740);
    BkG::worldDivisions = 6;
    BkQuadTree::clearCache();
    BkLinkedList::clearCache();
  }
  void TearDown() override {
    // Emptied before the base class teardown, so no cached node outlives the test that created it.
    BkQuadTree::clearCache();
    BkLinkedList::clearCache();
    CoreTest::TearDown();
  }

  // The object is created where it stands, so it counts as unmoved until a test calls setPosition.
  rt::Ref<BkObject> add(BkGroup& group, double x, double y, double w, double h) {
    auto object = rt::make<BkObject>(x, y, w, h);
    group.add(object);
    return object;
  }

  // Every notified pair, in order.
  static BkG::OverlapNotify recordInto(std::vector<Pair>& pairs) {
    // The vector is captured by reference and must outlive the overlap call. Ordering the pair
    // loses which group an object came from, so a test about that has to record the raw arguments.
    return [&pairs](BkObject* a, BkObject* b) { pairs.push_back(ordered(a, b)); };
  }
};

TEST_F(BkOverlapTest, StraddlingPairIsReportedOncePerSharedNode) {
  struct Row {
    const char* what;
    double x1, y1, x2, y2, w, h;
    size_t reports;
    int nodes;
  };
  // Halving 1300 by 740 gives 650 by 370, then 325 by 185, then 162.5 by 92.5, where neither side
  // is above 170. One path is therefore four nodes deep. The first pair lies across the midline at
  // x 640 and opens a second path of three nodes below the root, which makes 7 nodes and two
  // reports.
  const Row rows[] = {
      {"on the root's vertical midline", 600, 100, 620, 120, 100, 50, 2, 7},
      {"inside one quarter", 100, 100, 110, 110, 20, 20, 1, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Cleared for each row, so the count after the call is the size of this row's tree alone.
    BkQuadTree::clearCache();
    auto group = rt::make<BkGroup>();
    add(*group, row.x1, row.y1, row.w, row.h);
    add(*group, row.x2, row.y2, row.w, row.h);
    std::vector<Pair> pairs;
    EXPECT_TRUE(BkG::overlap(group.get(), nullptr, recordInto(pairs)));
    EXPECT_EQ(pairs.size(), row.reports);
    EXPECT_EQ(BkQuadTree::_min, 170);
    EXPECT_EQ(BkQuadTree::_NUM_CACHED_QUAD_TREES, row.nodes);  // every node of the tree went back
  }
}

// The tree must find exactly the pairs a brute-force comparison finds: every
// pair whose current rectangles overlap, and only pairs whose swept
// rectangles overlap.
TEST_F(BkOverlapTest, MatchesBruteForceOnSeededRandomSets) {
  for (uint32_t seed : {1u, 7u, 42u, 2024u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(0, 1200), y(0, 640), size(1, 90), step(-15, 15);
    auto groupA = rt::make<BkGroup>();
    auto groupB = rt::make<BkGroup>();
    std::vector<rt::Ref<BkObject>> objects;
    for (int i = 0; i < 160; ++i) {
      auto object = rt::make<BkObject>(x(random), y(random), size(random), size(random));
      // Moving after construction leaves the old position in last, which makes the swept rectangle
      // larger than the current one.
      if (i % 3 == 0) object->setPosition(object->x + step(random), object->y + step(random));  // moved this frame
      (i % 2 ? groupB : groupA)->add(object);
      objects.push_back(object);
    }
    auto rectsOverlap = [](const BkObject& a, const BkObject& b) {
      return a.x + a.width > b.x && a.x < b.x + b.width && a.y + a.height > b.y && a.y < b.y + b.height;
    };
    // The hull covers the old and the new place: an object of width 20 that moved from x 10 to 5
    // has its left edge at 5 and a width of 25.
    auto hullsOverlap = [](const BkObject& a, const BkObject& b) {
      auto hull = [](const BkObject& o, double& left, double& top, double& wide, double& high) {
        left = std::min(o.x, o.last->x());
        top = std::min(o.y, o.last->y());
        wide = o.width + std::abs(o.x - o.last->x());
        high = o.height + std::abs(o.y - o.last->y());
      };
      double ax, ay, aw, ah, bx, by, bw, bh;
      hull(a, ax, ay, aw, ah);
      hull(b, bx, by, bw, bh);
      return ax + aw > bx && ax < bx + bw && ay + ah > by && ay < by + bh;
    };

    for (bool twoGroups : {false, true}) {
      SCOPED_TRACE(twoGroups ? "group A against group B" : "one group against itself");
      // Pairs in mayFind but not in mustFind are left open: whether they are reported depends on
      // the two objects sharing a node at their current places.
      std::set<Pair> mustFind, mayFind;
      for (size_t i = 0; i < objects.size(); ++i) {
        for (size_t j = i + 1; j < objects.size(); ++j) {
          // Group A holds the even objects, group B the odd ones.
          const bool candidate = twoGroups ? (i % 2) != (j % 2) : (i % 2 == 0 && j % 2 == 0);
          if (!candidate) continue;
          const Pair pair = ordered(objects[i].get(), objects[j].get());
          if (rectsOverlap(*objects[i], *objects[j])) mustFind.insert(pair);
          if (hullsOverlap(*objects[i], *objects[j])) mayFind.insert(pair);
        }
      }
      // With an empty set the first std::includes check below would pass without testing anything.
      ASSERT_FALSE(mustFind.empty());
      std::vector<Pair> reported;
      const bool any = BkG::overlap(groupA.get(), twoGroups ? groupB.get() : nullptr, recordInto(reported));
      // A set, because a pair that shares several nodes is reported several times; its sorted
      // order is also what std::includes requires.
      const std::set<Pair> found(reported.begin(), reported.end());
      EXPECT_EQ(any, !found.empty());
      EXPECT_TRUE(std::includes(found.begin(), found.end(), mustFind.begin(), mustFind.end()));
      EXPECT_TRUE(std::includes(mayFind.begin(), mayFind.end(), found.begin(), found.end()));
      if (!twoGroups) {
        for (const Pair& pair : found) EXPECT_NE(pair.first, pair.second);
      }
    }
  }
}

TEST_F(BkOverlapTest, GroupsOfGroupsWithCallbacks) {
  auto players = rt::make<BkGroup>();
  auto walls = rt::make<BkGroup>();
  auto innerWalls = rt::make<BkGroup>();
  auto deepWalls = rt::make<BkGroup>();
  walls->add(innerWalls);
  innerWalls->add(deepWalls);
  auto player = add(*players, 100, 100, 10, 10);
  player->setPosition(105, 100);  // moved 5 right this frame
  auto wall = add(*deepWalls, 112, 90, 10, 40);
  wall->set_immovable(true);
  auto farWall = add(*innerWalls, 600, 600, 10, 10);

  // `processed` keeps the raw argument order, while `notified` goes through ordered and can only
  // show which objects met.
  std::vector<Pair> processed, notified;
  // The player ends at 105 to 115, 3 inside the wall at 112, so separate returns true and puts it
  // back at 102. Processing runs before notification, so a notify callback sees positions that are
  // already corrected.
  const bool result = BkG::overlap(
      players.get(), walls.get(), recordInto(notified), [&](BkObject* a, BkObject* b) {
        processed.push_back({a, b});
        return BkObject::separate(a, b);
      });
  EXPECT_TRUE(result);
  // Group A's object comes first in every pair.
  EXPECT_EQ(processed, (std::vector<Pair>{{player.get(), wall.get()}}));
  EXPECT_EQ(notified, (std::vector<Pair>{ordered(player.get(), wall.get())}));
  EXPECT_DOUBLE_EQ(player->x, 102);
  EXPECT_TRUE(player->isTouching(BkObject::RIGHT));

  // collide is overlap with separation as the processing callback.
  player->update(0);
  player->setPosition(110, 100);
  EXPECT_TRUE(BkG::collide(players.get(), walls.get()));
  EXPECT_DOUBLE_EQ(player->x, 102);
}

TEST_F(BkOverlapTest, CallbacksDecideWhatCounts) {
  auto group = rt::make<BkGroup>();
  auto a = add(*group, 10, 10, 20, 20);
  auto b = add(*group, 20, 20, 20, 20);
  // a covers 10 to 30, b 20 to 40 and c 35 to 55, so a meets b and b meets c, but a and c stay
  // apart.
  auto c = add(*group, 35, 35, 20, 20);
  std::vector<Pair> notified;
  EXPECT_FALSE(BkG::overlap(group.get(), nullptr, recordInto(notified), [](BkObject*, BkObject*) { return false; }));
  EXPECT_TRUE(notified.empty());

  EXPECT_TRUE(BkG::overlap(group.get(), group.get(), recordInto(notified)));  // the same as one group
  EXPECT_EQ(std::set<Pair>(notified.begin(), notified.end()),
            (std::set<Pair>{ordered(a.get(), b.get()), ordered(b.get(), c.get())}));

  // A partner that stops colliding during the walk is skipped from then on.
  notified.clear();
  EXPECT_TRUE(BkG::overlap(group.get(), nullptr, recordInto(notified), [&](BkObject* first, BkObject* second) {
    // This works because the walk reaches a with b before b with c: c is switched off in time and
    // its pair is dropped. A different visiting order would change the result.
    if (first == a.get() || second == a.get()) c->set_allowCollisions(BkObject::NONE);
    return true;
  }));
  EXPECT_EQ(notified, (std::vector<Pair>{ordered(a.get(), b.get())}));
}

TEST_F(BkOverlapTest, WhatIsNeverReported) {
  struct Row {
    const char* what;
    double x2, y2;
    bool exists;
    int32_t allow;
  };
  const Row rows[] = {
      {"hulls that only share an edge", 30, 10, true, BkObject::ANY},
      {"partner that does not exist", 20, 10, false, BkObject::ANY},
      {"partner that collides nowhere", 20, 10, true, BkObject::NONE},
      {"partner outside the world", -200, -200, true, BkObject::ANY},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto group = rt::make<BkGroup>();
    auto a = add(*group, 10, 10, 20, 20);
    // The condition picks out the last row. Its partner covers -200 to -180, while the world
    // begins at -10.
    if (row.x2 < -100) a->setPosition(-210, -210);  // overlapping, but outside the world bounds
    auto b = add(*group, row.x2, row.y2, 20, 20);
    b->exists = row.exists;
    b->set_allowCollisions(row.allow);
    EXPECT_FALSE(BkG::overlap(group.get()));
  }
  auto single = rt::make<BkObject>(10, 10, 10, 10);
  EXPECT_FALSE(BkG::overlap(single.get()));  // a single object has no partner
  EXPECT_FALSE(BkG::overlap());              // no state, no group
}

TEST_F(BkOverlapTest, FastObjectIsFoundOnlyThroughACommonNode) {
  // Its swept rectangle crosses the other's, but it ends in another quarter.
  auto group = rt::make<BkGroup>();
  auto bullet = add(*group, 100, 100, 4, 4);
  // Objects enter the tree by their current rectangle, and the swept one is used only when two
  // objects of a node are compared. The bullet ends at 1000, right of the midline at 640, and the
  // target stands at 500 on the left, so they are not compared although the path from 100 to 1004
  // crosses the target.
  bullet->setPosition(1000, 100);
  add(*group, 500, 90, 10, 30);
  EXPECT_FALSE(BkG::overlap(group.get()));
  // A world too small to subdivide keeps both in the root's list: found.
  BkG::worldBounds->set(0, 0, 1300, 1300);
  // The smallest size becomes (1300 + 1300) / (2 * 1) = 1300. The root is no larger than that, so
  // it is not divided and its list holds both objects.
  BkG::worldDivisions = 1;
  EXPECT_TRUE(BkG::overlap(group.get()));
  EXPECT_EQ(BkQuadTree::_min, 1300);
}

TEST_F(BkOverlapTest, CachesHoldEveryNodeAfterEachCall) {
  auto group = rt::make<BkGroup>();
  std::mt19937 random(5);
  std::uniform_real_distribution<double> pos(0, 1200), size(5, 300);
  // y is halved so that the positions stay within the lower world height.
  for (int i = 0; i < 60; ++i) add(*group, pos(random), pos(random) * 0.5, size(random), size(random));
  int largestTrees = 0;
  for (int call = 0; call < 5; ++call) {
    BkG::overlap(group.get());
    EXPECT_EQ(BkQuadTree::_NUM_CACHED_QUAD_TREES, chainLength(BkQuadTree::_cachedTreesHead.get()));
    EXPECT_EQ(BkLinkedList::_NUM_CACHED_BK_LIST, chainLength(BkLinkedList::_cachedListsHead.get()));
    // Nothing moves between the calls, so the tree takes the same shape and the cached nodes
    // suffice. A growing count would mean that new nodes were made although enough were cached.
    if (call > 0) { EXPECT_EQ(BkQuadTree::_NUM_CACHED_QUAD_TREES, largestTrees); }  // reused, not grown
    largestTrees = std::max(largestTrees, BkQuadTree::_NUM_CACHED_QUAD_TREES);
    // Working state left over from a call could keep an object, or whatever a callback captured,
    // in use after the call has ended.
    EXPECT_EQ(BkQuadTree::_object, nullptr);
    EXPECT_FALSE(BkQuadTree::_processingCallback);
    EXPECT_FALSE(BkQuadTree::_notifyCallback);
  }
  for (BkLinkedList* node = BkLinkedList::_cachedListsHead.get(); node; node = node->next.get()) {
    // The same holds for cached list nodes: one that waits for reuse must not hold on to an
    // object.
    EXPECT_EQ(node->object, nullptr);
    EXPECT_FALSE(node->exists);
  }
  BkLinkedList::clearCache();
  EXPECT_EQ(BkLinkedList::_NUM_CACHED_BK_LIST, 0);
  EXPECT_EQ(BkLinkedList::_cachedListsHead, nullptr);
}

TEST_F(BkOverlapTest, LongListChainsAreReleasedWithoutDeepRecursion) {
  rt::Ref<BkLinkedList> head = BkLinkedList::recycle();
  BkLinkedList* tail = head.get();
  // tail is a plain pointer for appending; the nodes are held by head and, from there on, by the
  // `next` of the node before.
  for (int i = 0; i < 200000; ++i) {
    tail->next = BkLinkedList::recycle();
    tail = tail->next.get();
  }
  // destroy returns the head and its 200000 followers to the cache, hence the count of 200001.
  head->destroy();
  EXPECT_EQ(BkLinkedList::_NUM_CACHED_BK_LIST, 200001);
  // Lets go of the outside handle first, so that clearing the cache can release the whole chain.
  head = nullptr;
  BkLinkedList::clearCache();
  // A chain dropped without destroy goes too.
  head = BkLinkedList::recycle();
  tail = head.get();
  for (int i = 0; i < 200000; ++i) {
    // Made directly and not taken from the cache. A chain that is merely dropped is freed and not
    // cached, so the count stays at 0.
    tail->next = rt::make<BkLinkedList>();
    tail = tail->next.get();
  }
  // Dropping it must not release the nodes by a recursion as deep as the chain.
  head = nullptr;
  EXPECT_EQ(BkLinkedList::_NUM_CACHED_BK_LIST, 0);
}

TEST_F(BkOverlapTest, UnusableDivisionsAndTinyWorldsStillTerminate) {
  auto group = rt::make<BkGroup>();
  auto a = add(*group, 1, 1, 0, 0);
  auto b = add(*group, 1, 1, 2, 2);
  // Division by 0 has no usable result and -3 would give a negative size. With 6, (5 + 5) / (2 *
  // 6) is below 1, so the lower limit of 1 takes over.
  for (int32_t divisions : {0, -3, 6}) {
    SCOPED_TRACE(divisions);
    BkG::worldDivisions = divisions;
    BkG::worldBounds->set(0, 0, 5, 5);
    // Needed for the limit of 100 below: nodes cached by an earlier round would be counted as
    // well.
    BkQuadTree::clearCache();
    BkG::overlap(group.get());
    EXPECT_GE(BkQuadTree::_min, 1);
    // A point object would otherwise send the tree down to nodes of no size.
    EXPECT_LT(BkQuadTree::_NUM_CACHED_QUAD_TREES, 100);
    BkG::worldBounds->set(-10, -10, 1300, 740);
    std::vector<Pair> notified;
    EXPECT_FALSE(BkG::overlap(group.get(), nullptr, recordInto(notified)));  // a point has no area
  }
}

TEST_F(BkOverlapTest, NestedTestIsRefusedAndTheTreeStillGoesBack) {
  auto group = rt::make<BkGroup>();
  add(*group, 10, 10, 20, 20);
  add(*group, 20, 20, 20, 20);
  // The inner call would overwrite the tree's static object and callbacks while the outer walk
  // still uses them, so it throws, and the error passes out through the outer call.
  EXPECT_THROW(BkG::overlap(group.get(), nullptr, nullptr,
                            [&](BkObject*, BkObject*) { return BkG::overlap(group.get()); }),
               rt::Error);
  EXPECT_EQ(BkQuadTree::_NUM_CACHED_QUAD_TREES, chainLength(BkQuadTree::_cachedTreesHead.get()));
  // SetUp left the cache empty, so a count above 0 can only be nodes of the tree whose walk the
  // exception cut short.
  EXPECT_GT(BkQuadTree::_NUM_CACHED_QUAD_TREES, 0);
  EXPECT_TRUE(BkG::overlap(group.get()));  // usable again afterwards
}

TEST_F(BkOverlapTest, ByName) {
  BkG::registerClasses();
  auto group = rt::make<BkGroup>();
  auto a = add(*group, 10, 10, 20, 20);
  auto b = add(*group, 35, 20, 20, 20);
  // a ends at x 30 and b now starts at 28. Without the move from 35 there would be no movement to
  // separate by.
  b->setPosition(28, 20);  // moved 7 left, 2 into a
  const rt::ClassInfo* registry = rt::ClassRegistry::instance().findClass("brindlekit.BkG");
  ASSERT_NE(registry, nullptr);
  const rt::Member* overlap = registry->findStatic("overlap");
  ASSERT_NE(overlap, nullptr);
  int notified = 0;
  auto notify = rt::Function::closure([&](rt::Args) {
    ++notified;
    return rt::Dynamic();
  });
  // A processing callback that yields nothing counts as false.
  auto yieldsNothing = rt::Function::closure([](rt::Args) { return rt::Dynamic(); });
  // The null second argument means that the group is tested against itself, as in a direct call
  // with nullptr.
  EXPECT_EQ(overlap->staticFunction->call({rt::Dynamic(group), rt::Dynamic(), rt::Dynamic(notify), rt::Dynamic(yieldsNothing)}),
            rt::Dynamic(false));
  EXPECT_EQ(notified, 0);
  // The separation function fetched by name serves as the processing callback.
  const rt::Member* separate = rt::ClassRegistry::instance().findClass("brindlekit.BkObject")->findStatic("separate");
  ASSERT_NE(separate, nullptr);
  // separate receives the pair, moves both objects and returns true, so the notify closure runs
  // once.
  EXPECT_EQ(overlap->staticFunction->call(
                {rt::Dynamic(group), rt::Dynamic(), rt::Dynamic(notify), rt::Dynamic(separate->staticFunction)}),
            rt::Dynamic(true));
  EXPECT_EQ(notified, 1);
  EXPECT_DOUBLE_EQ(a->x, 9);  // each moved by half the overlap
  EXPECT_DOUBLE_EQ(b->x, 29);
  const rt::ClassInfo* tree = rt::ClassRegistry::instance().findClass("brindlekit.system.BkQuadTree");
  ASSERT_NE(tree, nullptr);
  EXPECT_NE(tree->findStatic("_NUM_CACHED_QUAD_TREES"), nullptr);
  // A name lookup finds registered members only, and A_LIST is not among them.
  EXPECT_EQ(tree->findStatic("A_LIST"), nullptr);
  EXPECT_NE(rt::ClassRegistry::instance().findClass("brindlekit.system.BkLinkedList"), nullptr);
}

}  // namespace
}  // namespace brindlekit::test
