// Building animations from frame names and managing the controller's table.
#include <gtest/gtest.h>

#include "FakeAnimationTarget.h"
#include "brindlekit/animation/BkAnimationController.h"

using brindlekit::BkAnimation;
using brindlekit::BkAnimationController;
using Names = std::vector<std::optional<std::string>>;

namespace {

// A missing animation and an animation without a frame list both come back as an empty vector, so
// a failed lookup shows up as a mismatch in the comparison instead of a null dereference. The list
// is copied, so a result stays as it was even if the controller later appends to the animation.
std::vector<int32_t> framesOf(const BkAnimationController& controller, std::string_view name) {
  rt::Ref<BkAnimation> animation = controller.getByName(name);
  return animation && animation->frames ? *animation->frames : std::vector<int32_t>{};
}

}  // namespace

TEST(AnimationController, AddByPrefixOrdersFramesByTheNumberAfterThePrefix) {
  struct Case {
    Names frames;
    std::string prefix;
    std::vector<int32_t> expected;
  };
  // Expected values are positions in the sprite's frame list, sorted by the number in each name.
  // In the first row the numbers are 2, 0, 10 and 1 at positions 0 to 3, which sorts to {1, 3, 0,
  // 2}. The run and note rows tell numeric order from text order, since as text "run10" would come
  // before "run2".
  const Case cases[] = {
      {{"walk0002", "walk0000", "walk0010", "walk0001"}, "walk", {1, 3, 0, 2}},
      // The postfix after the first "." is cut off before the number is read.
      {{"run1.png", "run10.png", "run2.png", "jump1.png"}, "run", {0, 2, 1}},
      {{"note10", "note2", "note1"}, "note", {2, 1, 0}},
      // A middle part that is not a number counts as 0; equal numbers keep list order.
      {{"idle0001", "idle-alt0002", "idle0000", "idle"}, "idle", {1, 2, 3, 0}},
      // Unnamed frames never match.
      {{std::nullopt, "a2", "a1"}, "a", {2, 1}},
  };
  for (const Case& c : cases) {
    // Each row gets its own sprite and controller, so "anim" can be reused and a row that matches
    // nothing cannot pass on the animation of the row before.
    FakeAnimationTarget sprite(c.frames);
    auto controller = rt::make<BkAnimationController>(&sprite);
    controller->addByPrefix("anim", c.prefix, 24, false);
    EXPECT_EQ(framesOf(*controller, "anim"), c.expected) << c.prefix;
    EXPECT_EQ(controller->getByName("anim")->get_frameRate(), 24);
    EXPECT_FALSE(controller->getByName("anim")->looped);
  }
}

TEST(AnimationController, AddByIndicesAndNamesPickFramesInTheGivenOrder) {
  // The numbered names fill positions 0 to 29, so the three names pushed next sit at 30, 31 and
  // 32. The expectations below rely on those positions to tell which of two candidates was picked.
  Names names = FakeAnimationTarget::numbered("dance", 30);
  names.push_back("dance7");       // a second frame with the number 7: the first one wins
  names.push_back("dance0003");    // duplicate name: the name table keeps the first
  names.push_back("danceX.png");
  FakeAnimationTarget sprite(names);
  auto controller = rt::make<BkAnimationController>(&sprite);

  // The indices are matched against the number in the name and not against the list position. 30
  // is dropped because no name carries that number, although position 30 exists and holds
  // "dance7". 7 gives position 7, the earlier of the two frames with that number.
  controller->addByIndices("left", "dance", {4, 0, 2, 30, 7}, "");
  EXPECT_EQ(framesOf(*controller, "left"), (std::vector<int32_t>{4, 0, 2, 7}));
  // String indices are joined to the prefix as text, so "0003" finds "dance0003" while "3" would
  // need a frame called "dance3" and is skipped.
  controller->addByStringIndices("right", "dance", {"0003", "3", "0029"}, "");
  EXPECT_EQ(framesOf(*controller, "right"), (std::vector<int32_t>{3, 29}));
  // Whole names are looked up here, extension included, which is why "danceX.png" is found at 32
  // even though its middle is not a number. The unknown name is skipped without ending the list,
  // and "dance0003" gives 3, not its duplicate at 31.
  controller->addByNames("named", {"dance0010", "missing", "dance0003", "danceX.png"});
  EXPECT_EQ(framesOf(*controller, "named"), (std::vector<int32_t>{10, 3, 32}));
  EXPECT_EQ(controller->findSpriteFrame("dance", 12, ""), 12);
  // With the prefix cut to "danc", a name such as "dance0012" leaves "e001" between prefix and
  // postfix. That is not a number, so nothing matches and the result is -1.
  EXPECT_EQ(controller->findSpriteFrame("danc", 12, "2"), -1);
  // The postfix is removed before the number is read: "dance0010" without "dance" and the final
  // "0" leaves "001", which is 1, so the result is position 10 and not position 1.
  EXPECT_EQ(controller->findSpriteFrame("dance", 1, "0"), 10);
}

// The frame list is held by shared pointer, and this pins down when the animation shares the
// caller's list and when it gets its own. With six frames the valid indices end at 5, so 9 and 6
// are dropped from the second list. That filtering goes into a new vector, and the caller's list
// keeps all four entries.
TEST(AnimationController, AddKeepsTheCallersListUnlessItDropsIndices) {
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("f", 6));
  auto controller = rt::make<BkAnimationController>(&sprite);
  auto valid = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{0, 1});
  auto partly = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{0, 5, 9, 6});
  controller->add("valid", valid);
  controller->add("partly", partly);
  // This compares pointers, not contents: a fully valid list is stored as it is, so a later change
  // made through either holder is seen by both.
  EXPECT_EQ(controller->getByName("valid")->frames, valid);
  EXPECT_NE(controller->getByName("partly")->frames, partly);
  EXPECT_EQ(framesOf(*controller, "partly"), (std::vector<int32_t>{0, 5}));
  EXPECT_EQ(*partly, (std::vector<int32_t>{0, 5, 9, 6}));
}

TEST(AnimationController, FindingNothingKeepsAnExistingAnimation) {
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("idle", 4));
  auto controller = rt::make<BkAnimationController>(&sprite);
  controller->add("idle", std::vector<int32_t>{0, 1});
  // Holding the reference lets the last check compare identity, so replacing the animation with an
  // equal one would also fail. Each of the four calls in between resolves to no frame: 7 and 9 are
  // past the four frames, no name starts with "walk", no frame is numbered 40, and "nothing" is
  // not a frame name.
  rt::Ref<BkAnimation> before = controller->getByName("idle");
  controller->add("idle", std::vector<int32_t>{7, 9});
  controller->addByPrefix("idle", "walk");
  controller->addByIndices("idle", "idle", {40}, "");
  controller->addByNames("idle", {"nothing"});
  EXPECT_EQ(controller->getByName("idle"), before);

  // Without a frame collection the lookups have nothing to search. They must return without
  // creating an animation, so the name stays unknown rather than mapping to an empty list.
  FakeAnimationTarget bare;  // no frame collection at all
  auto empty = rt::make<BkAnimationController>(&bare);
  empty->addByPrefix("idle", "idle");
  empty->addByNames("idle", {"idle0000"});
  EXPECT_EQ(empty->getByName("idle"), nullptr);
}

TEST(AnimationController, AppendingExtendsTheSharedFrameList) {
  FakeAnimationTarget sprite({"a1", "a2", "b2", "b1", "c"});
  auto controller = rt::make<BkAnimationController>(&sprite);
  controller->addByPrefix("a", "a");
  // The clone is taken before anything is appended. Its list can match at the end only if both
  // animations hold the same vector and the append calls extend it in place.
  rt::Ref<BkAnimation> copy = rt::staticCast<BkAnimation>(controller->getByName("a")->clone(controller.get()));
  // The appended group is sorted within itself and put after the existing frames: b1 is at 3 and
  // b2 at 2, so {0, 1} becomes {0, 1, 3, 2}.
  controller->appendByPrefix("a", "b");
  // 5 is dropped because the sprite has five frames, but -1 is kept: only the upper bound is
  // applied to the indices here.
  controller->append("a", {4, 5, -1});
  controller->appendByNames("a", {"c", "zz"});
  // Prefix "a" with index 1 does match a frame, so what makes this call do nothing is the absent
  // target. Appending does not create an animation.
  controller->appendByIndices("missing", "a", {1}, "");
  EXPECT_EQ(framesOf(*controller, "a"), (std::vector<int32_t>{0, 1, 3, 2, 4, -1, 4}));
  EXPECT_EQ(*copy->frames, framesOf(*controller, "a"));
  EXPECT_EQ(controller->getByName("missing"), nullptr);
}

TEST(AnimationController, PlaySwitchesStopsAndClears) {
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("f", 4));
  auto controller = rt::make<BkAnimationController>(&sprite);
  controller->add("idle", std::vector<int32_t>{0, 1});
  controller->add("walk", std::vector<int32_t>{2, 3});
  controller->play("idle");
  rt::Ref<BkAnimation> idle = controller->getByName("idle");
  // An unknown name leaves the current animation running, unlike the empty name further down,
  // which stops it.
  controller->play("unknown");
  EXPECT_EQ(controller->get_curAnim(), idle);
  EXPECT_FALSE(idle->finished);

  // Switching ends the old animation before the new one starts: "idle" is left both finished and
  // paused, and the sprite shows the first frame of "walk" at once, without waiting for an update.
  controller->play("walk");
  EXPECT_TRUE(idle->finished);
  EXPECT_TRUE(idle->paused);
  EXPECT_EQ(*controller->get_name(), "walk");
  EXPECT_EQ(sprite.shownIndex, 2);

  // With no current animation the controller reports itself finished but not paused, and its name
  // is a null pointer, so callers must test the name before dereferencing it.
  controller->play(std::nullopt);
  EXPECT_EQ(controller->get_curAnim(), nullptr);
  EXPECT_EQ(controller->get_name(), nullptr);
  EXPECT_TRUE(controller->get_finished());
  EXPECT_FALSE(controller->get_paused());
  EXPECT_TRUE(controller->getByName("walk")->finished);
}

TEST(AnimationController, FlipChangesMarkTheSpriteDirty) {
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("f", 2));
  auto controller = rt::make<BkAnimationController>(&sprite);
  controller->add("plain", std::vector<int32_t>{0});
  // The arguments after the frame list are rate, looping and two flip flags, so this animation
  // differs from "plain" by one flip.
  controller->add("mirrored", std::vector<int32_t>{1}, 30, true, true, false);
  controller->play("plain");
  EXPECT_EQ(sprite.dirtyMarks, 0);
  controller->play("mirrored");
  EXPECT_EQ(sprite.dirtyMarks, 1);
  // The counts show that a mark does not need a change of flip: restarting the flipped animation
  // marks the sprite again, and leaving it for the unflipped one does too. Playing "plain" first
  // leaves the count at 0.
  controller->play("mirrored", true);
  EXPECT_EQ(sprite.dirtyMarks, 2);
  controller->play("plain");
  EXPECT_EQ(sprite.dirtyMarks, 3);
}

TEST(AnimationController, FrameIndexWrapsAndReportsEveryChange) {
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("f", 5));
  auto controller = rt::make<BkAnimationController>(&sprite);
  std::vector<std::tuple<bool, int32_t, int32_t>> calls;
  // The name is a pointer because frames can change with no animation playing, as here, where each
  // recorded call carries null. The tuple stores whether it was set, then the frame number and the
  // sprite's frame index.
  controller->callback = [&](const std::string* name, int32_t number, int32_t index) {
    calls.emplace_back(name != nullptr, number, index);
  };
  EXPECT_EQ(controller->get_frameIndex(), -1);
  // The index wraps by the frame count, 7 % 5 = 2, and the setter returns the wrapped value. -1
  // passes through unchanged, and the frame name then falls back to that of frame 0.
  EXPECT_EQ(controller->set_frameIndex(7), 2);
  EXPECT_EQ(sprite.shownIndex, 2);
  EXPECT_EQ(controller->set_frameIndex(-1), -1);
  EXPECT_EQ(*controller->get_frameName(), "f0000");
  EXPECT_EQ(calls, (std::vector<std::tuple<bool, int32_t, int32_t>>{{false, 2, 2}, {false, -1, -1}}));

  FakeAnimationTarget bare;
  auto withoutFrames = rt::make<BkAnimationController>(&bare);
  // With no frames there is no count to wrap by, so the setter must leave before the division. It
  // returns -1 and shows nothing.
  EXPECT_EQ(withoutFrames->set_frameIndex(3), -1);
  EXPECT_TRUE(bare.shown.empty());
}

TEST(AnimationController, FrameNameShowsANamedFrameAndClearsTheAnimation) {
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("f", 5));
  auto controller = rt::make<BkAnimationController>(&sprite);
  controller->add("idle", std::vector<int32_t>{0, 1});
  controller->play("idle");
  // The name is resolved before the animation is cleared, so an unknown name leaves the animation
  // playing.
  controller->set_frameName("nope");
  EXPECT_NE(controller->get_curAnim(), nullptr);
  controller->set_frameName("f0003");
  EXPECT_EQ(controller->get_curAnim(), nullptr);
  EXPECT_EQ(controller->get_frameIndex(), 3);
  EXPECT_EQ(*controller->get_frameName(), "f0003");
}

TEST(AnimationController, SettingCurAnimRestartsItButShowsItsFrameOnTheNextStep) {
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("f", 6));
  auto controller = rt::make<BkAnimationController>(&sprite);
  controller->add("idle", std::vector<int32_t>{0, 1}, 10);
  controller->add("walk", std::vector<int32_t>{4, 5}, 10);
  controller->play("idle");
  rt::Ref<BkAnimation> walk = controller->getByName("walk");
  // Assigning the animation ends "idle" and restarts "walk" but leaves the sprite on index 0. At
  // 10 frames per second the delay is 0.1 s, so the update by 0.15 s advances once and the first
  // index shown from "walk" is 5, not 4.
  controller->set_curAnim(walk);
  EXPECT_TRUE(controller->getByName("idle")->finished);
  EXPECT_FALSE(walk->finished);
  EXPECT_EQ(sprite.shownIndex, 0);
  controller->update(0.15);
  EXPECT_EQ(sprite.shownIndex, 5);
}

TEST(AnimationController, CopyFromReplaysTheSourceAnimationOnThisSprite) {
  FakeAnimationTarget big(FakeAnimationTarget::numbered("f", 10));
  FakeAnimationTarget small(FakeAnimationTarget::numbered("f", 4));
  auto source = rt::make<BkAnimationController>(&big);
  source->add("idle", std::vector<int32_t>{0, 1, 2}, 10);
  source->add("far", std::vector<int32_t>{8, 9}, 10);
  source->add("mixed", std::vector<int32_t>{3, 9}, 10);
  source->play("idle");
  // 0.25 s at a delay of 0.1 s advances twice, leaving the source on its third frame so that the
  // copy has a position to take over that is not its start.
  source->update(0.25);
  ASSERT_EQ(source->get_frameIndex(), 2);

  auto copy = rt::make<BkAnimationController>(&small);
  // Copying replaces the table instead of merging into it, so this animation must be gone
  // afterwards.
  copy->add("stale", std::vector<int32_t>{0});
  EXPECT_EQ(copy->copyFrom(source.get()), copy.get());
  EXPECT_EQ(copy->getByName("stale"), nullptr);
  // Indices are checked against the receiving sprite, which has four frames. "far" loses both 8
  // and 9 and is left out, "mixed" keeps 3, and "idle" fits completely and shares the source's
  // list.
  EXPECT_EQ(copy->getByName("far"), nullptr);
  EXPECT_EQ(framesOf(*copy, "mixed"), (std::vector<int32_t>{3}));
  EXPECT_EQ(copy->getByName("idle")->frames, source->getByName("idle")->frames);
  EXPECT_EQ(*copy->get_name(), "idle");
  // Replayed from its start, then shown at the source's frame index.
  EXPECT_EQ(copy->get_curAnim()->get_curFrame(), 0);
  EXPECT_EQ(copy->get_frameIndex(), 2);

  // Copying from itself keeps everything.
  copy->copyFrom(copy.get());
  EXPECT_EQ(framesOf(*copy, "idle"), (std::vector<int32_t>{0, 1, 2}));
}

TEST(AnimationController, RemovingTheCurrentAnimationClearsIt) {
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("f", 4));
  auto controller = rt::make<BkAnimationController>(&sprite);
  controller->add("idle", std::vector<int32_t>{0, 1, 2}, 10);
  controller->play("idle");
  // This reference keeps the object alive after the table lets go of it, so the test can see that
  // removal also cuts its frame list and its link to the controller. Code that holds on to an
  // animation must expect both to be null.
  rt::Ref<BkAnimation> idle = controller->get_curAnim();
  controller->remove("idle");
  EXPECT_EQ(controller->get_curAnim(), nullptr);
  EXPECT_EQ(idle->frames, nullptr);
  EXPECT_EQ(idle->parent, nullptr);
  controller->update(1);
  EXPECT_EQ(sprite.shownIndex, 0);
}

TEST(AnimationController, CallbacksMayChangeTheTableWhileAnAnimationRuns) {
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("f", 4));
  auto controller = rt::make<BkAnimationController>(&sprite);
  controller->add("hit", std::vector<int32_t>{0, 1}, 10, false);
  controller->add("idle", std::vector<int32_t>{2, 3}, 10);
  int finishes = 0;
  // The callback runs inside the update of the animation it removes, so the controller has to
  // tolerate the object and its table entry going away during the call. The count of 1 shows that
  // the rest of the long step does not report the end again.
  controller->finishCallback = [&](const std::string& name) {
    ++finishes;
    controller->remove(name);
    controller->play("idle");
  };
  controller->play("hit");
  controller->update(10);  // runs past the end; the callback removes the running animation
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(controller->getByName("hit"), nullptr);
  EXPECT_EQ(*controller->get_name(), "idle");
}

TEST(AnimationController, TakingTheTableOutLeavesAWorkingController) {
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("f", 4));
  auto controller = rt::make<BkAnimationController>(&sprite);
  controller->add("idle", std::vector<int32_t>{0, 1});
  // Taking the table moves the animations out, so "idle" is unknown until they are put back, yet
  // adding and playing must keep working in between.
  auto table = controller->takeAnimations();
  controller->play("idle");
  controller->add("walk", std::vector<int32_t>{2});
  EXPECT_EQ(controller->getByName("idle"), nullptr);
  controller->putAnimations(std::move(table));
  controller->play("idle");
  EXPECT_EQ(*controller->get_name(), "idle");
}

TEST(AnimationController, DestroyDropsAnimationsCallbacksAndTheSprite) {
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("f", 4));
  auto controller = rt::make<BkAnimationController>(&sprite);
  int calls = 0;
  controller->callback = [&](const std::string*, int32_t, int32_t) { ++calls; };
  controller->add("idle", std::vector<int32_t>{0, 1}, 10);
  controller->play("idle");
  rt::Ref<BkAnimation> idle = controller->get_curAnim();
  // The count is taken after play, which reports its first frame. Comparing with it afterwards
  // shows that none of the calls made on the destroyed controller reach the callback.
  const int before = calls;
  controller->destroy();
  EXPECT_EQ(controller->sprite(), nullptr);
  EXPECT_EQ(controller->get_curAnim(), nullptr);
  EXPECT_EQ(idle->frames, nullptr);
  controller->play("idle");
  controller->update(1);
  controller->set_frameIndex(1);
  controller->add("walk", std::vector<int32_t>{0});
  EXPECT_EQ(calls, before);
  EXPECT_EQ(controller->getByName("walk"), nullptr);
}

TEST(AnimationController, RandomFrameClearsTheAnimationAndShowsAFrameInRange) {
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("f", 3));
  auto controller = rt::make<BkAnimationController>(&sprite);
  controller->add("idle", std::vector<int32_t>{0});
  controller->play("idle");
  // Twenty draws make an off-by-one in the random range likely to show, since the valid indices
  // are just 0, 1 and 2.
  for (int i = 0; i < 20; ++i) {
    controller->randomFrame();
    EXPECT_GE(controller->get_frameIndex(), 0);
    EXPECT_LT(controller->get_frameIndex(), 3);
  }
  EXPECT_EQ(controller->get_curAnim(), nullptr);
}
