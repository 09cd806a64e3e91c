// The afterimage trail: recording every `delay` updates, the copies' alphas,
// which copies show where, and copies that play their own animation without
// advancing the target's.
#include <vector>

#include "AddonsTestSupport.h"
#include "brindlekit/addons/effects/BkTrail.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "display/BitmapData.h"

namespace brindlekit::addons_test {
namespace {

class TrailTest : public GameTest {
 protected:
  // A 4-frame sprite playing "walk" at 10 frames per second.
  rt::Ref<BkSprite> walker() {
    auto sprite = rt::make<BkSprite>(100, 50);
    // The 64 x 16 sheet is cut into 16 x 16 cells, which gives frames 0 to 3.
    sprite->loadGraphic(rt::make<display::BitmapData>(64, 16, true, 0xFFFFFFFFu), true, 16, 16);
    sprite->animation->add("walk", std::vector<int32_t>{0, 1, 2, 3}, 10, true);
    sprite->animation->play("walk");
    return sprite;
  }
  // The cast is unchecked and relies on the trail's group holding sprites.
  static BkSprite* copy(BkTrail& trail, int i) { return static_cast<BkSprite*>(trail.group->at(i)); }
};

TEST_F(TrailTest, RecordingCadenceAndCopies) {
  auto target = walker();
  // Ten copies, a record every third update, and alphas that start at 0.4 and drop by 0.05 per
  // copy: copy 7 has 0.4 - 0.35 = 0.05.
  auto trail = rt::make<BkTrail>(target, BkGraphicAsset{}, 10, 3, 0.4, 0.05);
  ASSERT_EQ(trail->get_length(), 10);
  EXPECT_DOUBLE_EQ(copy(*trail, 0)->alpha, 0.4);
  EXPECT_NEAR(copy(*trail, 7)->alpha, 0.05, 1e-12);
  EXPECT_TRUE(copy(*trail, 8)->alive);   // about 7e-17: kept, though invisible
  EXPECT_FALSE(copy(*trail, 9)->alive);  // 0: killed
  // A copy stays out of play until there is a recorded position for it.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(copy(*trail, i)->exists);

  std::vector<int> recordedAt;
  for (int update = 1; update <= 9; ++update) {
    target->set_x(100 + update);
    const size_t before = trail->_recentPositions.size();
    trail->update(0.01);
    // A record shows either as a longer list or as a counter back at 0. The counter also works
    // once the list is full and its length no longer changes.
    if (trail->_recentPositions.size() != before || trail->_counter == 0) recordedAt.push_back(update);
  }
  EXPECT_EQ(recordedAt, (std::vector<int>{3, 6, 9}));
  EXPECT_TRUE(copy(*trail, 2)->exists);
  // Three records so far, so copies 0 to 2 are shown and the fourth still waits.
  EXPECT_FALSE(copy(*trail, 3)->exists);
  EXPECT_EQ(copy(*trail, 0)->x, 109);  // newest first
  EXPECT_EQ(copy(*trail, 1)->x, 106);
  EXPECT_EQ(copy(*trail, 2)->x, 103);

  trail->resetTrail();
  EXPECT_FALSE(copy(*trail, 0)->exists);
  // Lengths of zero or less are ignored, so the trail keeps its 10 copies.
  trail->increaseLength(0);
  trail->increaseLength(-2);
  EXPECT_EQ(trail->_trailLength, 10);
  // The single argument reaches just the rotation; scaling stays enabled.
  trail->changeValuesEnabled(false);
  EXPECT_FALSE(trail->rotationsEnabled);
  EXPECT_TRUE(trail->scalesEnabled);
  trail->destroy();
  target->destroy();
}

TEST_F(TrailTest, CopiesNeverAdvanceTheTargetsAnimation) {
  // The control: it gets the same updates as the target but has no trail, so any extra step caused
  // by the copies would show as a difference.
  auto alone = walker();
  auto target = walker();
  auto trail = rt::make<BkTrail>(target, BkGraphicAsset{}, 4, 1, 0.3, 0.069);
  // 37 updates of 1/60 s are about 0.62 s, or six frames at 10 per second, so the four-frame loop
  // also wraps round once.
  for (int i = 0; i < 37; ++i) {
    alone->update(1.0 / 60);
    target->update(1.0 / 60);
    trail->update(1.0 / 60);
    ASSERT_EQ(target->animation->get_frameIndex(), alone->animation->get_frameIndex()) << "update " << i;
  }
  // Each copy shows its own "walk", at a frame the target had.
  BkSprite* first = copy(*trail, 0);
  ASSERT_NE(first->animation->get_curAnim(), nullptr);
  EXPECT_NE(first->animation->get_curAnim().get(), target->animation->get_curAnim().get());
  EXPECT_EQ(*first->animation->get_name(), "walk");
  // 0.3 - 3 * 0.069 = 0.093.
  EXPECT_NEAR(copy(*trail, 3)->alpha, 0.093, 1e-12);
  trail->destroy();
  target->destroy();
  alone->destroy();
}

TEST_F(TrailTest, WithAPictureFramesAreNeitherRecordedNorApplied) {
  auto target = walker();
  // The copies get a picture of their own, for which the target's frame numbers and animations
  // would mean nothing.
  auto trail = rt::make<BkTrail>(target, rt::make<display::BitmapData>(8, 8, true, 0xFF00FF00u), 3, 1);
  for (int i = 0; i < 4; ++i) trail->update(0.01);
  EXPECT_TRUE(trail->_recentFrames.empty());
  EXPECT_TRUE(trail->_recentAnimations.empty());
  // The picture's width of 8, not the target's frame width of 16.
  EXPECT_EQ(copy(*trail, 0)->frameWidth, 8);
  trail->destroy();
  target->destroy();
}

}  // namespace
}  // namespace brindlekit::addons_test
