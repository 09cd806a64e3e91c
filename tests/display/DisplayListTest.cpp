/*
 * Builds small trees of sprites and stages, changes them through their public calls and reads the
 * result back: links, stage, coordinates, copied properties and events. Listeners write to local
 * counters or strings captured by reference, so a number shows how often an event arrived and a
 * string shows in which order. Each test makes its own objects, so none depends on another having
 * run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/Sprite.h"
#include "display/Stage.h"
#include "runtime/Error.h"

using display::Event;
using display::Sprite;
using display::Stage;

namespace {

TEST(DisplayListTest, AddedToStageReachesWholeSubtreeOnceAndStageIsNullOffStage) {
  auto stage = rt::make<Stage>(640, 480);
  auto parent = rt::make<Sprite>();
  auto child = rt::make<Sprite>();
  parent->addChild(child);
  // The pair is linked before it joins a stage, so having a parent alone must not give a stage.
  EXPECT_EQ(child->stage(), nullptr);
  int parentAdded = 0, childAdded = 0, childRemoved = 0;
  parent->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++parentAdded; });
  child->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++childAdded; });
  child->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++childRemoved; });

  // One call on the parent has to reach the child as well. A second delivery to either would leave
  // its counter at 2.
  stage->addChild(parent);
  EXPECT_EQ(child->stage(), stage.get());
  EXPECT_EQ(parentAdded, 1);
  EXPECT_EQ(childAdded, 1);

  // Only parent is detached, and child stays linked to it, yet child must lose its stage and hear
  // of it.
  stage->removeChild(parent);
  EXPECT_EQ(child->stage(), nullptr);
  EXPECT_EQ(childRemoved, 1);
}

TEST(DisplayListTest, ChildOrderingAndReparenting) {
  auto a = rt::make<Sprite>();
  auto b = rt::make<Sprite>();
  auto c1 = rt::make<Sprite>();
  auto c2 = rt::make<Sprite>();
  a->addChild(c1);
  // Inserting at index 0 pushes c1 from 0 to 1.
  a->addChildAt(c2, 0);
  EXPECT_EQ(a->getChildAt(0), c2);
  EXPECT_EQ(a->getChildAt(1), c1);
  EXPECT_TRUE(a->contains(c1.get()));
  EXPECT_TRUE(a->contains(a.get()));

  b->addChild(c1);  // leaves a
  EXPECT_EQ(a->numChildren(), 1);
  EXPECT_EQ(c1->parent(), b.get());
  EXPECT_FALSE(a->contains(c1.get()));

  // c2 is the only child left here, so the count tells a move (1) from a duplicate entry (2).
  a->addChild(c2);  // re-adding an existing child moves it to the top
  EXPECT_EQ(a->numChildren(), 1);
}

TEST(DisplayListTest, InvalidChildOperationsThrowAndLeaveTreeIntact) {
  auto a = rt::make<Sprite>();
  auto child = rt::make<Sprite>();
  a->addChild(child);
  // With one child in a, index 5 lies past the end of the list.
  EXPECT_THROW(a->addChildAt(rt::make<Sprite>(), 5), rt::Error);
  EXPECT_THROW(a->removeChild(rt::make<Sprite>()), rt::Error);
  EXPECT_THROW(child->addChild(a), rt::Error);  // a cycle
  EXPECT_THROW(a->addChild(a), rt::Error);
  EXPECT_THROW(a->getChildAt(-1), rt::Error);
  // The checks must come before any unlinking: a call that throws halfway would show here as a
  // changed count or parent.
  EXPECT_EQ(a->numChildren(), 1);
  EXPECT_EQ(child->parent(), a.get());
}

TEST(DisplayListTest, AlphaClampsAndReadsOfClipAndColourAreCopies) {
  auto s = rt::make<Sprite>();
  s->setAlpha(1.5);
  EXPECT_EQ(s->alpha(), 1.0);
  s->setAlpha(-0.5);
  EXPECT_EQ(s->alpha(), 0.0);
  // NaN fails every ordered comparison, so a clamp made only of less-than and greater-than tests
  // would let it through.
  s->setAlpha(NAN);
  EXPECT_EQ(s->alpha(), 0.0);

  s->setScrollRect(display::Rectangle(0, 0, 10, 10));
  auto rect = s->scrollRect();
  rect->width = 99;
  EXPECT_EQ(s->scrollRect()->width, 10);

  auto ct = s->transform().colorTransform();
  // Changing the copy does nothing until setColorTransform hands it back, hence 1.0 first and 0.5
  // after.
  ct.redMultiplier = 0.5;
  EXPECT_EQ(s->transform().colorTransform().redMultiplier, 1.0);
  s->transform().setColorTransform(ct);
  EXPECT_EQ(s->transform().colorTransform().redMultiplier, 0.5);
}

TEST(DisplayListTest, LocalToGlobalFollowsParentsAndScrollRect) {
  auto stage = rt::make<Stage>(100, 100);
  auto parent = rt::make<Sprite>();
  auto child = rt::make<Sprite>();
  stage->addChild(parent);
  parent->addChild(child);
  parent->setX(10);
  parent->setScaleX(2);
  parent->setScaleY(2);
  parent->setScrollRect(display::Rectangle(5, 0, 50, 50));
  child->setX(7);
  child->setRotation(90);
  // child (1, 0) -> rotated (0, 1) -> +7 -> (7, 1) -> scroll (2, 1) -> scale (4, 2) -> +10 (14, 2)
  const auto p = child->localToGlobal(display::Point(1, 0));
  EXPECT_NEAR(p.x, 14, 1e-9);
  EXPECT_NEAR(p.y, 2, 1e-9);
  // The way back undoes the steps in reverse: (14, 2) less 10, halved, is (2, 1), the scroll
  // offset makes it (7, 1), less 7 is (0, 1), and turning back gives (1, 0).
  const auto back = child->globalToLocal(p);
  EXPECT_NEAR(back.x, 1, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(DisplayListTest, EnterFrameReachesEveryObjectOnStageParentsFirst) {
  auto stage = rt::make<Stage>(100, 100);
  auto parent = rt::make<Sprite>();
  auto child = rt::make<Sprite>();
  auto offStage = rt::make<Sprite>();
  stage->addChild(parent);
  parent->addChild(child);
  std::string order;
  parent->addEventListener(Event::ENTER_FRAME, [&](Event&) { order += "p"; });
  child->addEventListener(Event::ENTER_FRAME, [&](Event&) {
    order += "c";
    parent->removeChild(child);  // removing itself mid-frame must be safe
  });
  // This sprite never joins the stage, so an x in the string would mean the broadcast reached too
  // far.
  offStage->addEventListener(Event::ENTER_FRAME, [&](Event&) { order += "x"; });
  stage->broadcastEnterFrame();
  EXPECT_EQ(order, "pc");
  // The child left during the first broadcast, so this one adds only a p.
  stage->broadcastEnterFrame();
  EXPECT_EQ(order, "pcp");
}

TEST(DisplayListTest, ChildrenOutlivingTheirStageForgetIt) {
  auto child = rt::make<Sprite>();
  auto grandchild = rt::make<Sprite>();
  child->addChild(grandchild);
  {
    // This handle is the stage's only owner and ends with the block, while child and grandchild
    // are held outside it. A stage pointer left in them would dangle.
    auto stage = rt::make<Stage>(10, 10);
    stage->addChild(child);
    ASSERT_EQ(grandchild->stage(), stage.get());
  }
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(child->stage(), nullptr);
  EXPECT_EQ(grandchild->stage(), nullptr);
  // Only the link to the stage is cut, and the subtree below child stays whole.
  EXPECT_EQ(grandchild->parent(), child.get());
  auto other = rt::make<Stage>(10, 10);
  other->addChild(child);  // and can join another stage
  EXPECT_EQ(grandchild->stage(), other.get());
}

TEST(DisplayListTest, StageResizeSendsEventOnlyOnChange) {
  auto stage = rt::make<Stage>(100, 100);
  int resizes = 0;
  stage->addEventListener(Event::RESIZE, [&](Event&) { ++resizes; });
  // The stage already has this size, so only the second call counts.
  stage->resize(100, 100);
  stage->resize(200, 50);
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(stage->stageWidth(), 200);
  EXPECT_EQ(stage->stageHeight(), 50);
  EXPECT_EQ(stage->scaleMode, "noScale");
  EXPECT_EQ(stage->align, "topLeft");
}

}  // namespace
