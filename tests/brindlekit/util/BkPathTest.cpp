/*
 * Drives a path that steers an object from node to node: where it aims, when it stops, and how its
 * node list and owner are handled. The movement tests bind a path to the fixture's object, start
 * it and then step the object by fixed frames, so the path runs from within the object's update.
 * The mode test steps the path directly instead, and others edit the node list with no object
 * bound. Completions are counted in the fixture, and the point and rectangle pools are shared by
 * the whole process, so they are emptied after each test. The last test repeats the basic use
 * through reflection.
 */
#include "brindlekit/util/BkPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/BkObject.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"

namespace brindlekit {
namespace {

class BkPathTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The object is released before the pools are emptied, so a point or rectangle it hands back
    // on the way out does not reach the next test.
    object = nullptr;
    BkPoint::get_pool().clear();
    BkRect::get_pool().clear();
  }

  // A path over the nodes bound to `object`, started in `mode` at speed 100.
  rt::Ref<BkPath> follow(const std::vector<std::pair<double, double>>& nodes, int32_t mode = BkPath::FORWARD) {
    auto path = rt::make<BkPath>();
    for (const auto& [x, y] : nodes) path->add(x, y);
    // Set before start, so a completion raised by start itself would be counted too.
    path->onComplete = [this](const rt::Ref<BkPath>&) { ++completions; };
    object->set_path(path);
    // A null list keeps the nodes added above.
    path->start(nullptr, 100, mode);
    return path;
  }

  // Frames of a tenth of a second: 10 units of travel each.
  void frames(int count) {
    // 100 units a second for 0.1 s is 10 units, so a leg of 100 units takes ten frames.
    for (int i = 0; i < count; ++i) object->update(0.1);
  }

  rt::Ref<BkObject> object = rt::make<BkObject>();
  int completions = 0;
};

TEST_F(BkPathTest, AForwardPathVisitsEveryNodeThenStopsTheObject) {
  auto path = follow({{0, 0}, {100, 0}, {100, 100}});
  EXPECT_TRUE(path->active);
  EXPECT_EQ(path->object, object.get());

  frames(1);  // on node 0, heading for node 1
  EXPECT_EQ(path->nodeIndex, 1);
  EXPECT_EQ(object->velocity->x(), 100);
  EXPECT_EQ(object->velocity->y(), 0);
  // Angles run clockwise from straight up, with y growing downwards: right is 90, down is 180, and
  // a leg down and to the right is 135.
  EXPECT_EQ(path->angle, 90);
  EXPECT_TRUE(object->immovable);  // while the path runs

  frames(10);  // reached node 1: down towards node 2
  EXPECT_EQ(path->nodeIndex, 2);
  EXPECT_EQ(object->velocity->x(), 0);
  EXPECT_EQ(object->velocity->y(), 100);
  EXPECT_EQ(path->angle, 180);
  EXPECT_EQ(completions, 0);

  frames(10);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(path->finished);
  EXPECT_FALSE(path->active);
  EXPECT_EQ(object->velocity->x(), 0);
  EXPECT_EQ(object->velocity->y(), 0);
  EXPECT_EQ(object->x, 100);
  EXPECT_EQ(object->y, 100);
  EXPECT_FALSE(object->immovable);  // given back

  frames(5);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(object->y, 100);
}

TEST_F(BkPathTest, AutoCenterPutsTheObjectsCentreOnTheNodes) {
  // The position is the top left corner, so half the size is taken off: 100 - 10 / 2 = 95.
  object->setSize(10, 10);
  auto path = follow({{0, 0}, {100, 0}, {100, 100}});
  frames(30);
  EXPECT_TRUE(path->finished);
  EXPECT_EQ(object->x, 95);
  EXPECT_EQ(object->y, 95);

  path->autoCenter = false;
  path->restart();  // back to node 0 first, then along the path again
  // From (95, 95) back to node 0 is about 134 units, or 14 frames, and the two legs take 20 more,
  // so 50 frames leave room to spare.
  frames(50);
  EXPECT_EQ(object->x, 100);
  EXPECT_EQ(object->y, 100);
}

TEST_F(BkPathTest, ModesChooseTheNextNodeAndCallOnCompleteAtEachEndOrTurn) {
  struct Case {
    int32_t mode;
    int nodes;
    std::vector<int32_t> targets;  // nodeIndex after restart, then after each step
    // Runs parallel to targets. A completion is counted on the step that leaves an end, not on the
    // one that aims at it: YOYO over 3 nodes goes 0, 1, 2 with none, and the step back to 1 makes
    // it 1.
    std::vector<int> completionsAfter;
    bool finished;
  };
  using P = BkPath;
  // The one-way modes keep the last index when they finish. With a single node, YOYO turns on
  // every step, so the index stays 0 while the count rises. HORIZONTAL_ONLY is a flag combined
  // with a mode and leaves the order of nodes alone.
  const Case cases[] = {
      {P::FORWARD, 3, {0, 1, 2, 2}, {0, 0, 0, 1}, true},
      {P::BACKWARD, 3, {2, 1, 0, 0}, {0, 0, 0, 1}, true},
      {P::LOOP_FORWARD, 3, {0, 1, 2, 0, 1, 2, 0}, {0, 0, 0, 1, 1, 1, 2}, false},
      {P::LOOP_BACKWARD, 3, {2, 1, 0, 2, 1}, {0, 0, 0, 1, 1}, false},
      {P::YOYO, 3, {0, 1, 2, 1, 0, 1, 2}, {0, 0, 0, 1, 1, 2, 2}, false},
      {P::YOYO, 1, {0, 0, 0, 0}, {0, 1, 2, 3}, false},
      {P::FORWARD | P::HORIZONTAL_ONLY, 2, {0, 1, 1}, {0, 0, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << std::hex << c.mode << " over " << c.nodes);
    // The counter belongs to the fixture and would otherwise carry over from the case before.
    completions = 0;
    std::vector<std::pair<double, double>> nodes;
    for (int i = 0; i < c.nodes; ++i) nodes.emplace_back(i * 10, 0);
    auto path = follow(nodes, c.mode);
    std::vector<int32_t> targets{path->nodeIndex};
    std::vector<int> seen{completions};
    while (targets.size() < c.targets.size()) {
      // Stepping by hand takes frame time out of the test, so the sequence depends on the mode and
      // the node count alone.
      path->advancePath(false);
      targets.push_back(path->nodeIndex);
      seen.push_back(completions);
    }
    EXPECT_EQ(targets, c.targets);
    EXPECT_EQ(seen, c.completionsAfter);
    EXPECT_EQ(path->finished, c.finished);
    EXPECT_EQ(path->active, !c.finished);
    path->destroy();
  }
}

TEST_F(BkPathTest, AHorizontalBackwardPathNeverMovesTheObjectVertically) {
  // A y of 7 matches none of the nodes, so any pull towards their heights would show.
  object->setPosition(300, 7);
  auto path = follow({{0, 50}, {100, 0}, {200, 80}}, BkPath::BACKWARD | BkPath::HORIZONTAL_ONLY);
  std::vector<int32_t> visited{path->nodeIndex};
  // The way is 300 units, from x 300 through 200 and 100 to 0, or about 30 frames. The limit of 60
  // ends the loop if the path never finishes.
  for (int i = 0; i < 60 && path->active; ++i) {
    frames(1);
    if (path->nodeIndex != visited.back()) visited.push_back(path->nodeIndex);
    EXPECT_EQ(object->y, 7);
    EXPECT_EQ(object->velocity->y(), 0);
  }
  EXPECT_EQ(visited, (std::vector<int32_t>{2, 1, 0}));
  EXPECT_TRUE(path->finished);
  EXPECT_EQ(object->x, 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(BkPathTest, ADiagonalLegMovesStraightAtTheNodeAtTheGivenSpeed) {
  // At 45 degrees, a speed of 100 splits into about 70.7 on each axis.
  auto path = follow({{0, 0}, {100, 100}});
  frames(1);
  const double vx = object->velocity->x();
  const double vy = object->velocity->y();
  // Angle and turn come from the engine's fast trigonometry: a little off.
  EXPECT_NEAR(std::hypot(vx, vy), 100, 0.5);
  EXPECT_NEAR(std::atan2(vy, vx), M_PI / 4, 4 * M_PI / 180);
  EXPECT_NEAR(path->angle, 135, 4);
}

TEST_F(BkPathTest, CancelAndSpeedZeroLeaveTheObjectAsTheyShould) {
  object->set_immovable(false);
  auto path = follow({{0, 0}, {100, 0}});
  // At most 30 of the 100 units are covered, so the cancel comes in the middle of a leg.
  frames(3);
  path->cancel();
  EXPECT_TRUE(path->finished);
  EXPECT_FALSE(path->active);
  EXPECT_FALSE(object->immovable);
  EXPECT_EQ(object->velocity->x(), 0);
  const double stoppedAt = object->x;
  frames(3);
  EXPECT_EQ(object->x, stoppedAt);

  path->setProperties(0);
  path->restart();
  // Set after restart, so a path that still steered at speed 0 would overwrite it.
  object->velocity->set(5, 0);
  frames(3);
  EXPECT_EQ(path->nodeIndex, 0);  // no step is ever closer than 0
  EXPECT_EQ(object->velocity->x(), 5);  // not stopped either
  EXPECT_TRUE(path->active);

  // It is the lack of nodes that keeps this path inactive: a path with a node but no object does
  // become active, as a later test shows.
  auto empty = rt::make<BkPath>();
  empty->start();
  EXPECT_FALSE(empty->active);
  empty->restart();
  EXPECT_FALSE(empty->active);
}

TEST_F(BkPathTest, SetNodeJumpsOntoThatNodeAndHeadsForTheNext) {
  auto path = follow({{0, 0}, {100, 0}, {100, 100}});
  path->setNode(1);
  EXPECT_EQ(object->x, 100);
  EXPECT_EQ(object->y, 0);
  EXPECT_EQ(path->nodeIndex, 2);
  path->setNode(-4);  // clamped to the first node
  EXPECT_EQ(object->x, 0);
  EXPECT_EQ(path->nodeIndex, 1);
}

TEST_F(BkPathTest, NodesAreAddedRemovedAndSharedAsAsked) {
  BkPath path;
  EXPECT_EQ(path.removeAt(0), nullptr);
  EXPECT_EQ(path.head(), nullptr);
  EXPECT_EQ(path.tail(), nullptr);
  path.add(1, 1).add(2, 2);
  // Adding past the end appends and a negative index is ignored, whereas removeAt takes such
  // indexes and picks a node.
  path.addAt(5, 5, 10);  // past the end: appended
  path.addAt(9, 9, -1);  // negative: nothing
  ASSERT_EQ(path.get_nodes()->size(), 3u);
  EXPECT_EQ(path.tail()->x(), 5);
  path.addAt(0, 0, 0);
  EXPECT_EQ(path.head()->x(), 0);

  auto shared = BkPoint::get(7, 7);
  path.addPoint(shared, true);
  EXPECT_EQ(path.tail(), shared);
  // Without the flag the point is copied, so changes to one no longer reach the other.
  path.addPointAt(shared, 1);
  EXPECT_NE((*path.get_nodes())[1], shared);  // a copy
  EXPECT_EQ((*path.get_nodes())[1]->x(), 7);
  EXPECT_EQ(path.remove(shared), shared);
  // Removal goes by identity: the copy with the same coordinates is still in the list, yet nothing
  // is found.
  EXPECT_EQ(path.remove(shared), nullptr);

  // 0, 7, 1, 2, 5 now.
  EXPECT_EQ(path.removeAt(4)->x(), 5);
  // An index past the end takes the last node. Below, -1 counts back from the end, taking 1 from
  // 0, 7, 1, and -10 stops at the first node.
  EXPECT_EQ(path.removeAt(99)->x(), 2);
  EXPECT_EQ(path.removeAt(-1)->x(), 1);
  EXPECT_EQ(path.removeAt(-10)->x(), 0);
  ASSERT_EQ(path.get_nodes()->size(), 1u);

  auto list = std::make_shared<BkPath::Nodes>(BkPath::Nodes{BkPoint::get(1, 2), BkPoint::get(3, 4)});
  // The last argument makes the path use this very list. By default, as in the next start, it
  // takes a new list holding the same points.
  path.start(list, 50, BkPath::FORWARD, false, true);
  EXPECT_EQ(path.get_nodes(), list);
  path.start(list);
  EXPECT_NE(path.get_nodes(), list);
  EXPECT_EQ((*path.get_nodes())[0], (*list)[0]);  // the points are shared
  path.set_nodes(nullptr);
  EXPECT_NE(path.get_nodes(), nullptr);

  // Emptied first, so the length checked below counts just the two points that destroy puts back.
  BkPoint::get_pool().clear();
  path.destroy();
  EXPECT_EQ(BkPoint::get_pool().get_length(), 2);  // the nodes went back to the pool
  EXPECT_EQ(path.get_nodes(), nullptr);
}

TEST_F(BkPathTest, ObjectsAndPathsLetGoOfEachOther) {
  auto first = rt::make<BkPath>();
  auto second = rt::make<BkPath>();
  object->set_path(first);
  EXPECT_EQ(first->object, object.get());
  object->set_path(second);
  EXPECT_EQ(first->object, nullptr);
  EXPECT_EQ(second->object, object.get());
  object = nullptr;  // freed: the path no longer points at it
  EXPECT_EQ(second->object, nullptr);
  second->add(1, 1).start();
  second->update(0.1);  // no object: nothing happens
  EXPECT_TRUE(second->active);
}

TEST_F(BkPathTest, ACompletionThatDropsThePathLeavesEverythingClean) {
  auto path = follow({{0, 0}, {20, 0}});
  path->onComplete = [this](const rt::Ref<BkPath>& done) {
    ++completions;
    object->set_path(nullptr);  // the last reference to the path
    done->destroy();
  };
  // From here on the object alone keeps the path alive, so the callback drops it while the path's
  // own update is still running. That update must not rely on the object's reference once the
  // callback returns.
  path = nullptr;
  frames(5);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(object->path, nullptr);
}

TEST_F(BkPathTest, PathsWorkByName) {
  // Must come before the lookup by name, which finds registered classes.
  BkG::registerClasses();
  const rt::ClassInfo* info = rt::ClassRegistry::instance().findClass("brindlekit.util.BkPath");
  ASSERT_NE(info, nullptr);
  rt::Dynamic path = rt::Type::createInstance(info, {});
  auto call = [](const rt::Dynamic& target, const char* name, std::vector<rt::Dynamic> args) {
    return rt::Reflect::callMethod(target, name, args);
  };
  call(path, "add", {0, 0});
  call(path, "add", {50, 0});
  rt::Reflect::setProperty(rt::Dynamic(object), "path", path);  // through set_path
  // The same instance seen through its C++ type, so each reflected call can be checked against the
  // native state.
  auto typed = rt::dynamicCast<BkPath>(path.asInstance());
  EXPECT_EQ(typed->object, object.get());
  EXPECT_EQ(rt::Reflect::getProperty(path, "object").asInstance().get(), object.get());

  call(path, "start", {rt::Dynamic(), 100, rt::Reflect::field(rt::Dynamic(info), "LOOP_FORWARD")});
  EXPECT_EQ(typed->_mode, BkPath::LOOP_FORWARD);
  EXPECT_TRUE(rt::Reflect::getProperty(path, "active").asBool());
  // Null means no value has been saved yet. The first frame stores the object's own flag, false
  // here, before the path makes the object immovable.
  EXPECT_TRUE(rt::Reflect::getProperty(path, "_wasObjectImmovable").isNull());
  frames(1);
  EXPECT_EQ(rt::Reflect::getProperty(path, "_wasObjectImmovable").asBool(), false);

  rt::Dynamic nodes = rt::Reflect::getProperty(path, "nodes");
  ASSERT_TRUE(nodes.isArray());
  EXPECT_EQ(nodes.asArray()->items.size(), 2u);
  nodes.asArray()->items.pop_back();
  rt::Reflect::setProperty(path, "nodes", nodes);
  EXPECT_EQ(typed->get_nodes()->size(), 1u);
  rt::Reflect::setProperty(path, "nodes", rt::Dynamic());  // null changes nothing
  EXPECT_EQ(typed->get_nodes()->size(), 1u);
  EXPECT_EQ(rt::Reflect::getProperty(path, "_nodes").asArray()->items.size(), 1u);
  object->set_path(nullptr);
}

}  // namespace
}  // namespace brindlekit
