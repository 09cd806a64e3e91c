/*
 * Checks how a sprite group hands its own state on to its members: position, alpha, scale, angle
 * and the alive and exists flags. Each test builds groups and sprites through the helpers of the
 * fixture, changes the group and reads the members at once, with no update or draw in between. The
 * helper keeps every group it makes in a list, and tear-down destroys them before the graphic
 * cache goes. The last test fills two equal groups in two ways and compares them slot by slot.
 */
#include "brindlekit/group/BkSpriteGroup.h"

#include <vector>

#include "brindlekit/graphics/GraphicsFixture.h"
#include "brindlekit/math/BkPoint.h"

namespace brindlekit::testing {
namespace {

class BkSpriteGroupTest : public GraphicsFixture {
 protected:
  rt::Ref<BkSprite> sprite(double x, double y, double width = 10) {
    auto s = rt::make<BkSprite>(x, y);
    s->makeGraphic(static_cast<int32_t>(width), 10, 0xFFFFFFFF);
    return s;
  }
  rt::Ref<BkSpriteGroup> group(double x = 0, double y = 0) {
    auto g = rt::make<BkSpriteGroup>(x, y);
    groups.push_back(g);
    return g;
  }
  void TearDown() override {
    // Groups go first, while the cache and the registry still exist; the base tear-down resets the
    // one and shuts down the other.
    for (auto& g : groups) g->destroy();
    groups.clear();
    GraphicsFixture::TearDown();
  }
  std::vector<rt::Ref<BkSpriteGroup>> groups;
};

TEST_F(BkSpriteGroupTest, MembersArePlacedRelativeToTheGroupAndBackOnRemoval) {
  auto g = group(100, 50);
  EXPECT_EQ(g->brindlekitType, KIND_SPRITEGROUP);
  auto s = sprite(10, 10);
  g->add(s);
  // Adding shifts a sprite by the position of the group, 10 + 100 = 110 and 10 + 50 = 60, and
  // removing takes the same amount off again.
  EXPECT_EQ(s->x, 110);
  EXPECT_EQ(s->y, 60);
  EXPECT_EQ(g->remove(s), s);
  EXPECT_EQ(s->x, 10);
  EXPECT_EQ(s->y, 10);
  EXPECT_EQ(s->_cameras, nullptr);
  auto stranger = sprite(0, 0);
  EXPECT_EQ(g->remove(stranger), nullptr);  // not a member: still moved back
  // 0 - 100: the shift is taken off without a check for membership, so removing a sprite that was
  // never added displaces it.
  EXPECT_EQ(stranger->x, -100);
}

TEST_F(BkSpriteGroupTest, MovingTheGroupMovesItsMembers) {
  auto g = group(100, 50);
  auto a = sprite(0, 0);
  auto b = sprite(0, 0);
  g->add(a);
  g->add(b);
  b->exists = false;
  // Members move by the difference, 130 - 100 = 30, not to the position of the group. The next
  // call moves by 30 again but passes over b, which stays 30 behind a from then on.
  g->set_x(130);  // every non-null member
  EXPECT_EQ(a->x, 130);
  EXPECT_EQ(b->x, 130);
  g->setPosition(160, 50);  // only the existing ones
  EXPECT_EQ(a->x, 160);
  EXPECT_EQ(b->x, 130);
  EXPECT_EQ(g->x, 160);
  g->set_exists(false);
  b->exists = true;  // the group's exists change reached b: set it back
  g->set_x(0);
  EXPECT_EQ(a->x, 160);  // a group that does not exist carries no move
  // Unlike a move, the alive flag still reaches the members while the group does not exist.
  g->set_alive(false);
  EXPECT_FALSE(a->alive);
}

TEST_F(BkSpriteGroupTest, AlphaIsARatioUnlessDirect) {
  auto g = group();
  auto a = sprite(0, 0);
  auto b = sprite(0, 0);
  a->set_alpha(0.5);
  g->add(a);
  g->add(b);
  // The group goes from 1 to 0.5, so each member is multiplied by 0.5: a goes from 0.5 to 0.25 and
  // b from 1 to 0.5.
  g->set_alpha(0.5);
  EXPECT_DOUBLE_EQ(a->alpha, 0.25);
  EXPECT_DOUBLE_EQ(b->alpha, 0.5);
  g->set_alpha(0);
  EXPECT_EQ(a->alpha, 0);
  // From 0 there is no ratio to apply, so members take the new value itself. The earlier
  // difference between a and b is lost, and both end at 0.8.
  g->set_alpha(0.8);
  EXPECT_DOUBLE_EQ(a->alpha, 0.8);
  EXPECT_DOUBLE_EQ(b->alpha, 0.8);
  g->directAlpha = true;
  g->set_alpha(0.3);
  EXPECT_DOUBLE_EQ(a->alpha, 0.3);
}

TEST_F(BkSpriteGroupTest, SizeSpansTheMembersAndPointsAreCopied) {
  auto g = group();
  EXPECT_EQ(g->get_width(), 0);
  auto a = sprite(0, 0, 10);
  auto b = sprite(50, 0, 20);
  g->add(a);
  g->add(b);
  b->exists = false;
  // From the left edge of a at 0 to the right edge of b at 50 + 20 = 70. A member that does not
  // exist still counts.
  EXPECT_EQ(g->get_width(), 70);
  // Setting the scale point in place is enough to reach the members, b included; no setter of the
  // group is called.
  g->scale->set(2, 2);
  EXPECT_EQ(a->scale->x(), 2);
  EXPECT_EQ(b->scale->y(), 2);
  g->set_angle(30);
  EXPECT_EQ(a->angle, 30);
}

TEST_F(BkSpriteGroupTest, KillReviveResetAndClone) {
  auto g = group(10, 20);
  auto a = sprite(0, 0);
  auto b = sprite(0, 0);
  g->add(a);
  g->add(b);
  g->kill();
  EXPECT_FALSE(a->alive || a->exists || b->alive || b->exists);
  g->revive();
  EXPECT_TRUE(a->alive && a->exists && b->exists);
  auto copy = rt::dynamicCast<BkSpriteGroup>(g->clone());
  // The clone did not come from the helper, so it is listed by hand for tear-down to destroy.
  groups.push_back(copy);
  ASSERT_EQ(copy->get_length(), 2);
  EXPECT_EQ(copy->x, 10);
  auto first = rt::dynamicCast<BkSprite>((*copy->group->members)[0]);
  // The members sat at offset 0, so 10 means the position of the group was applied once; applied
  // twice it would give 20.
  EXPECT_EQ(first->x, 10);
  EXPECT_EQ(first->y, 20);
  g->reset(5, 5);
  EXPECT_EQ(a->x, 5);
  EXPECT_EQ(b->y, 5);
}

TEST_F(BkSpriteGroupTest, RecycledMembersAreNotMoved) {
  auto g = group(100, 100);
  // The group is empty, so recycle has to call the factory. Placed as add places them, the sprite
  // would be at 103, 104.
  auto made = g->recycle([this] { return sprite(3, 4); });
  EXPECT_EQ(made->x, 3);
  EXPECT_EQ(made->y, 4);
}

}  // namespace
}  // namespace brindlekit::testing

namespace brindlekit::testing {
namespace {

// Adding a list at once is adding its sprites one after another: duplicates
// and members already there are skipped, free slots are filled first, a
// full group takes no more, and every sprite is placed as add places it.
TEST_F(BkSpriteGroupTest, AddingAListAtOnceIsAddingItsSpritesInTurn) {
  struct Case {
    const char* what;
    int32_t maxSize;
    bool freeSlots;
  };
  // A maxSize of 0 means no limit. In the limited case three slots are in use, two of them freed,
  // so four of the six new sprites fit: two in the gaps and two at the end.
  const Case cases[] = {{"an open group", 0, false}, {"a group with free slots", 0, true}, {"a limited group", 5, true}};
  for (const Case& c : cases) {
    // The first group takes the sprites one by one and serves as the reference; the second takes
    // the whole list. Each has its own set of sprites, built alike, so that they can be compared
    // by index.
    auto one = group(10, 20);
    auto all = group(10, 20);
    one->set_maxSize(c.maxSize);
    all->set_maxSize(c.maxSize);
    std::vector<rt::Ref<BkSprite>> firstOne, firstAll;
    for (int i = 0; i < 3; ++i) {
      firstOne.push_back(sprite(i, 0));
      firstAll.push_back(sprite(i, 0));
      one->add(firstOne.back());
      all->add(firstAll.back());
    }
    if (c.freeSlots) {
      one->remove(firstOne[0]);
      one->remove(firstOne[2]);
      all->remove(firstAll[0]);
      all->remove(firstAll[2]);
    }
    std::vector<rt::Ref<BkSprite>> listOne, listAll;
    for (int i = 0; i < 6; ++i) {
      listOne.push_back(sprite(100 + i, 5));
      listAll.push_back(sprite(100 + i, 5));
    }
    // A member already there and a sprite twice in the list.
    listOne.push_back(firstOne[1]);
    listAll.push_back(firstAll[1]);
    listOne.push_back(listOne[2]);
    listAll.push_back(listAll[2]);
    // A null entry has to be skipped too. It goes in last, because it shifts the indices that the
    // duplicate above relies on.
    listOne.insert(listOne.begin() + 1, nullptr);
    listAll.insert(listAll.begin() + 1, nullptr);

    for (const auto& s : listOne) one->add(s);
    all->addAll(listAll);

    // The groups hold different objects, so slots are compared by index and not by pointer. The
    // last match wins: the sprite listed twice, at 3 and 8, reads as 8 in both groups.
    auto slotsOf = [](BkSpriteGroup& g, const std::vector<rt::Ref<BkSprite>>& list,
                      const std::vector<rt::Ref<BkSprite>>& first) {
      // Each slot as the index of its sprite in the list (first members as -1 - i), or a gap.
      std::vector<int> slots;
      for (const rt::Ref<BkBasic>& member : *g.group->members) {
        int found = 999;
        for (size_t i = 0; i < list.size(); ++i) {
          if (list[i] && list[i].get() == member.get()) found = static_cast<int>(i);
        }
        // Runs second so that a first member which is also in the list reads as -2 and not as its
        // list index 7.
        for (size_t i = 0; i < first.size(); ++i) {
          if (first[i].get() == member.get()) found = -1 - static_cast<int>(i);
        }
        slots.push_back(member ? found : 1000);
      }
      return slots;
    };
    EXPECT_EQ(slotsOf(*all, listAll, firstAll), slotsOf(*one, listOne, firstOne)) << c.what;
    EXPECT_EQ(all->group->length, one->group->length) << c.what;
    // Goes through the list and not the slots, so sprites that found no room are compared as well,
    // and a duplicate shifted twice in only one group would show.
    for (size_t i = 0; i < listOne.size(); ++i) {
      if (!listOne[i]) continue;
      EXPECT_EQ(listAll[i]->x, listOne[i]->x) << c.what << " sprite " << i;
      EXPECT_EQ(listAll[i]->y, listOne[i]->y) << c.what << " sprite " << i;
    }
  }
}

}  // namespace
}  // namespace brindlekit::testing
