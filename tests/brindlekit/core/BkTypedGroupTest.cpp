/*
 * Exercises the member array of a group: how add, insert, remove and replace move slots, how
 * length, maxSize and null slots interact, and how recycling, searches, update and draw go through
 * the array. Each test builds its own group, acts on it, then compares results such as slot
 * contents, return values and Probe counters. Signals turns added and removed dispatches into one
 * ordered log, so a missing or misplaced signal shows too. An emptied slot still counts towards
 * length, and many of the expected numbers rest on that.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkTypedGroup.h"

namespace brindlekit::test {
namespace {

using BkTypedGroupTest = CoreTest;

// Adds nothing to Probe. Its distinct exact class lets the tests tell a search that accepts
// subclasses from a forced one.
class Special : public Probe {};

// The listeners capture this, so the object has to stay at one address for as long as the watched
// group can dispatch.
struct Signals {
  std::vector<std::string> log;
  // Asking for the signals is what creates them, so changes made to the group before this call
  // leave no entry.
  void watch(BkTypedGroupBase& group) {
    group.get_memberAdded()->add(listener([this](rt::Args a) { log.push_back(std::string("+") + std::to_string(carried(a[0])->ID)); }));
    group.get_memberRemoved()->add(listener([this](rt::Args a) { log.push_back(std::string("-") + std::to_string(carried(a[0])->ID)); }));
  }
};

// Null slots come out as nullptr. The group must not have been destroyed, since its members
// pointer is null from then on.
std::vector<BkBasic*> slots(const BkGroup& group) {
  std::vector<BkBasic*> out;
  for (auto& m : *group.members) out.push_back(m.get());
  return out;
}

// The slots go from [a, b, c] to [a, d, c] when d fills the gap left by b, to [d, c] after the
// splice, and end as [c, d, b, b] after the replace.
TEST_F(BkTypedGroupTest, AddInsertRemoveReplaceKeepSlotsAndLength) {
  auto group = rt::make<BkGroup>();
  Signals signals;
  signals.watch(*group);
  auto a = rt::make<BkBasic>(), b = rt::make<BkBasic>(), c = rt::make<BkBasic>(), d = rt::make<BkBasic>();
  const std::string A = std::to_string(a->ID), B = std::to_string(b->ID), C = std::to_string(c->ID),
                    D = std::to_string(d->ID);

  EXPECT_EQ(group->add(a), a);
  EXPECT_EQ(group->add(a), a);  // twice: one slot, one signal
  group->add(b);
  group->add(c);
  EXPECT_EQ(group->add(nullptr), nullptr);
  EXPECT_EQ(slots(*group), (std::vector<BkBasic*>{a.get(), b.get(), c.get()}));

  // A non-splicing remove leaves a null slot that the next add fills.
  EXPECT_EQ(group->remove(b), b);
  // Length still counts the emptied slot, so code that walks by length has to expect null members.
  EXPECT_EQ(group->length, 3);
  EXPECT_EQ(group->getFirstNull(), 1);
  group->add(d);
  EXPECT_EQ(slots(*group), (std::vector<BkBasic*>{a.get(), d.get(), c.get()}));

  // A splicing remove shortens the array.
  group->remove(a, true);
  EXPECT_EQ(group->length, 2);
  EXPECT_EQ(slots(*group), (std::vector<BkBasic*>{d.get(), c.get()}));
  EXPECT_EQ(group->remove(a), nullptr);  // absent

  // Insert past the end appends; insert at a null slot fills it.
  group->insert(10, a);
  EXPECT_EQ(slots(*group), (std::vector<BkBasic*>{d.get(), c.get(), a.get()}));
  group->remove(c);
  // Removing c without the splice flag left [d, null, a]. Filling slot 1 gives [d, b, a] and
  // length stays 3.
  group->insert(1, b);
  EXPECT_EQ(slots(*group), (std::vector<BkBasic*>{d.get(), b.get(), a.get()}));
  // Slot 0 is taken by d, so this insert shifts the members up and length grows from 3 to 4.
  group->insert(0, c);
  EXPECT_EQ(slots(*group), (std::vector<BkBasic*>{c.get(), d.get(), b.get(), a.get()}));
  EXPECT_EQ(group->length, 4);
  // A negative position inserts at the front rather than before the array.
  group->remove(c, true);
  group->insert(-3, c);
  EXPECT_EQ(group->at(0), c.get());

  EXPECT_EQ(group->replace(a, b), b);  // no duplicate test: b now twice
  EXPECT_EQ(group->replace(rt::make<BkBasic>(), a), nullptr);

  // The repeated add of a, the add of null, the remove of an absent member and the failed replace
  // leave no entry. A replace that succeeds reports the removal first, then the addition, hence -A
  // and +B at the end.
  EXPECT_EQ(signals.log, (std::vector<std::string>{"+" + A, "+" + B, "+" + C, "-" + B, "+" + D, "-" + A, "+" + A,
                                                   "-" + C, "+" + B, "+" + C, "-" + C, "+" + C, "-" + A, "+" + B}));
}

TEST_F(BkTypedGroupTest, SignalsAreLazy) {
  // A group whose signals were never asked for dispatches nothing, and an
  // added listener sees only what happens afterwards.
  auto group = rt::make<BkGroup>();
  group->add(rt::make<BkBasic>());
  EXPECT_EQ(group->_memberAdded, nullptr);
  int added = 0;
  group->get_memberAdded()->add(listener([&](rt::Args) { ++added; }));
  group->add(rt::make<BkBasic>());
  EXPECT_EQ(added, 1);
}

TEST_F(BkTypedGroupTest, LimitedGroupRefusesAndRotates) {
  auto group = rt::make<BkTypedGroup<Probe>>(2);
  Signals signals;
  signals.watch(*group);
  auto a = rt::make<Probe>(), b = rt::make<Probe>(), c = rt::make<Probe>();
  group->add(a);
  group->add(b);
  // Drops the entries of the two successful adds, so that an empty log later proves the refused
  // calls sent nothing.
  signals.log.clear();
  // A refused add still returns c, so the return value does not tell whether the member was
  // stored.
  EXPECT_EQ(group->add(c), c);
  EXPECT_EQ(group->length, 2);
  EXPECT_EQ(group->insert(0, c), c);
  EXPECT_EQ(group->length, 2);
  EXPECT_TRUE(signals.log.empty());

  a->kill();
  b->kill();
  int made = 0;
  auto factory = [&] {
    ++made;
    return rt::make<Probe>();
  };
  // Rotation from slot 0, whatever the flags, reviving each.
  EXPECT_EQ(group->recycle(factory), a);
  EXPECT_TRUE(a->exists && a->alive);
  EXPECT_EQ(group->recycle(factory), b);
  // The marker wraps after the last slot: the picks are slots 0, 1 and 0 again, so a is handed out
  // although it is already alive.
  EXPECT_EQ(group->recycle(factory, false, false), a);
  EXPECT_EQ(made, 0);

  // A slot left null under the marker is filled from the factory, never handed out as null.
  group->remove(b);
  // The remove left slot 1 null but length at 2, so the group still counts as full and keeps
  // rotating. After three picks the marker stands at slot 1.
  auto filled = group->recycle(factory);
  ASSERT_NE(filled, nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(group->at(1), filled.get());
}

// One member under a limit of 3: recycle grows the group from 1 to 2 and passes over the dead
// member. Rotation starts only once the group is full.
TEST_F(BkTypedGroupTest, LimitedGroupNotFullCreatesInsteadOfReusing) {
  auto group = rt::make<BkTypedGroup<Probe>>(3);
  auto dead = group->add(rt::make<Probe>());
  dead->kill();
  auto made = group->recycle([] { return rt::make<Probe>(); });
  EXPECT_NE(made, dead);
  EXPECT_EQ(group->length, 2);
}

TEST_F(BkTypedGroupTest, UnlimitedRecycleReusesAvailableByClass) {
  auto group = rt::make<BkTypedGroup<Probe>>();
  auto plain = group->add(rt::make<Probe>());
  auto special = group->add(rt::make<Special>());
  plain->kill();
  special->kill();

  // Both members are available and both are Probes; plain wins because it has the lower slot.
  EXPECT_EQ(group->getFirstAvailable<Probe>(), plain);
  EXPECT_EQ(group->getFirstAvailable<Special>(), special);
  // force: the exact class only; subclasses are passed over.
  plain->revive();
  // Here special is still available and is a Probe by inheritance, so the null comes from the
  // exact class test alone.
  EXPECT_EQ(group->getFirstAvailable<Probe>(true), nullptr);
  EXPECT_EQ(group->getFirstAvailable<Special>(true), special);
  // A forced search that is given no class answers null, even with special available.
  EXPECT_EQ(group->getFirstAvailable(true), nullptr);

  auto reused = group->recycle<Special>();
  EXPECT_EQ(reused, special);
  EXPECT_TRUE(special->alive);
  auto fresh = group->recycle<Special>();  // nothing available: a new Special
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(dynamic_cast<Special*>(fresh.get()), nullptr);
  EXPECT_EQ(group->length, 3);
  EXPECT_EQ(group->recycle(), nullptr);  // no class, no factory
}

TEST_F(BkTypedGroupTest, SearchesAndCounts) {
  struct Row {
    const char* what;
    std::vector<int> members;  // 0 null, 1 living, 2 dead, 3 alive but not existing
    int firstNull, living, dead;
    int firstExisting, firstAlive, firstDead;  // slot index or -1
  };
  // In the mixed row slot 1 is alive but does not exist, so neither count includes it: slots 3 and
  // 4 are the 2 living, slot 2 the 1 dead. For the same reason the first alive member is in slot
  // 3, not slot 1.
  const Row rows[] = {
      {"empty", {}, -1, 0, 0, -1, -1, -1},
      {"only null slots", {0, 0}, 0, 0, 0, -1, -1, -1},
      {"one dead", {2}, -1, 0, 1, -1, -1, 0},
      {"mixed", {0, 3, 2, 1, 1}, 0, 2, 1, 3, 3, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto group = rt::make<BkGroup>();
    std::vector<rt::Ref<BkBasic>> made;
    for (int kind : row.members) {
      rt::Ref<BkBasic> m = kind == 0 ? nullptr : rt::make<BkBasic>();
      if (kind == 2) m->kill();
      if (kind == 3) m->exists = false;
      // Pushed straight into the array because add takes no null and would fill earlier gaps,
      // which would change the layout under test.
      group->members->push_back(m);
      made.push_back(m);
    }
    // Bypassing add means length has to be brought into line by hand.
    group->length = static_cast<int32_t>(row.members.size());
    // Finds the slot of a search result by identity, as made runs parallel to the array. A null
    // result gives -1 instead of matching a null entry in made.
    auto slotOf = [&](const rt::Ref<BkBasic>& m) {
      for (size_t i = 0; i < made.size(); ++i)
        if (m && made[i] == m) return static_cast<int>(i);
      return -1;
    };
    EXPECT_EQ(group->getFirstNull(), row.firstNull);
    EXPECT_EQ(group->countLiving(), row.living);
    EXPECT_EQ(group->countDead(), row.dead);
    EXPECT_EQ(slotOf(group->getFirstExisting()), row.firstExisting);
    EXPECT_EQ(slotOf(group->getFirstAlive()), row.firstAlive);
    EXPECT_EQ(slotOf(group->getFirstDead()), row.firstDead);
  }
}

// Shrinking a group of four to 2 drops slots 2 and 3, with one signal and one destroy for each,
// and leaves slots 0 and 1 untouched.
TEST_F(BkTypedGroupTest, SetMaxSizeTakesAbsoluteValueAndDestroysOverflow) {
  auto group = rt::make<BkTypedGroup<Probe>>(-5);
  EXPECT_EQ(group->maxSize, 5);
  std::vector<rt::Ref<Probe>> probes;
  for (int i = 0; i < 4; ++i) probes.push_back(group->add(rt::make<Probe>()));
  int removed = 0;
  group->get_memberRemoved()->add(listener([&](rt::Args) { ++removed; }));
  group->set_maxSize(2);
  EXPECT_EQ(group->length, 2);
  EXPECT_EQ(group->members->size(), 2u);
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(probes[0]->destroys + probes[1]->destroys, 0);
  EXPECT_EQ(probes[2]->destroys + probes[3]->destroys, 2);
  // The absolute value would be 2147483648, one more than an int32_t can hold, so it is clamped to
  // 2147483647.
  EXPECT_EQ(group->set_maxSize(INT32_MIN), INT32_MAX);  // no overflow on the absolute value
}

// A member that does not exist is skipped by both walks. Beyond that, active gates update and
// visible gates draw, so idle is drawn but not updated and hidden is the reverse.
TEST_F(BkTypedGroupTest, UpdateAndDrawFollowTheFlags) {
  auto group = rt::make<BkTypedGroup<Probe>>();
  auto normal = group->add(rt::make<Probe>());
  auto gone = group->add(rt::make<Probe>());
  auto idle = group->add(rt::make<Probe>());
  auto hidden = group->add(rt::make<Probe>());
  gone->exists = false;
  idle->active = false;
  hidden->visible = false;
  group->update(0.1);
  group->draw();
  EXPECT_EQ(std::vector<int>({normal->updates, gone->updates, idle->updates, hidden->updates}),
            std::vector<int>({1, 0, 0, 1}));
  EXPECT_EQ(std::vector<int>({normal->draws, gone->draws, idle->draws, hidden->draws}),
            std::vector<int>({1, 0, 1, 0}));
}

TEST_F(BkTypedGroupTest, WalkSeesAppendedMembersAndSkipsAfterASplice) {
  // Changes its group in the middle of the walk. The group pointer is raw because the group
  // already holds the actor, and a counted reference back would form a cycle.
  struct Actor : Probe {
    BkGroup* group = nullptr;
    rt::Ref<Probe> toAppend;
    bool spliceSelf = false;
    void update(double elapsed) override {
      Probe::update(elapsed);
      if (toAppend) group->add(toAppend);
      // Splicing itself out while being updated: the member is held for the
      // call, so this must not free it under its own feet.
      if (spliceSelf) group->remove(rt::refOf<BkBasic>(this), true);
    }
  };
  auto group = rt::make<BkGroup>();
  auto appender = rt::make<Actor>();
  appender->group = group.get();
  appender->toAppend = rt::make<Probe>();
  group->add(appender);
  // The walk cannot rely on a length taken at the start: the group has one member then, and the
  // second arrives while slot 0 is being visited.
  group->update(0);
  EXPECT_EQ(appender->toAppend->updates, 1);  // appended during the walk, visited in it

  auto spliced = rt::make<BkGroup>();
  auto remover = rt::make<Actor>();
  remover->group = spliced.get();
  remover->spliceSelf = true;
  auto skipped = rt::make<Probe>(), last = rt::make<Probe>();
  spliced->add(remover);
  spliced->add(skipped);
  spliced->add(last);
  remover = nullptr;  // the group holds the only reference now
  // During the visit to slot 0, [remover, skipped, last] becomes [skipped, last]. The walk goes on
  // to slot 1, so last is updated and skipped misses this pass.
  spliced->update(0);
  EXPECT_EQ(skipped->updates, 0);  // moved down into the visited slot
  EXPECT_EQ(last->updates, 1);
  EXPECT_EQ(spliced->length, 2);
}

// The update and draw walks look some slots ahead of the member they visit.
// A member that empties or destroys the group ends the walk there, and
// destroyed members ahead (their parts already let go) are passed over;
// the address sanitizer watches for any read past the slots.
TEST_F(BkTypedGroupTest, LongWalksEndCleanlyWhenAMemberEmptiesOrDestroysTheGroup) {
  // Counts its own visit through Probe before breaking the group, so the counter shows that the
  // walk got this far.
  struct Breaker : Probe {
    BkGroup* group = nullptr;
    bool destroyGroup = false;
    void update(double elapsed) override {
      Probe::update(elapsed);
      breakGroup();
    }
    void draw() override {
      Probe::draw();
      breakGroup();
    }
    // After clear the array is still there but empty. After destroy it is gone while length keeps
    // its old value, so a walk cannot go by length alone.
    void breakGroup() { destroyGroup ? group->destroy() : group->clear(); }
  };
  for (bool destroyGroup : {false, true}) {
    for (bool drawing : {false, true}) {
      SCOPED_TRACE(std::string(destroyGroup ? "destroy" : "clear") + (drawing ? " in draw" : " in update"));
      auto group = rt::make<BkGroup>();
      std::vector<rt::Ref<Probe>> probes;
      // Each round adds two slots, a live probe and a destroyed BkObject. The references kept in
      // probes let the counters be read after the group has let go.
      auto addMembers = [&](int count) {
        for (int i = 0; i < count; ++i) {
          probes.push_back(rt::make<Probe>());
          group->add(probes.back());
          auto object = rt::make<BkObject>();
          object->destroy();
          group->add(object);
        }
      };
      addMembers(5);
      auto breaker = rt::make<Breaker>();
      breaker->group = group.get();
      breaker->destroyGroup = destroyGroup;
      group->add(breaker);
      // The first five rounds fill slots 0 to 9, the breaker takes slot 10, and these twenty fill
      // slots 11 to 50, so many slots still lie ahead when the walk breaks.
      addMembers(20);
      drawing ? group->draw() : group->update(0.1);
      std::vector<int> visits;
      for (const auto& probe : probes) visits.push_back(drawing ? probe->draws : probe->updates);
      // The five probes before the breaker get one visit each; the twenty after it must get none.
      std::vector<int> expected(25, 0);
      std::fill_n(expected.begin(), 5, 1);
      EXPECT_EQ(visits, expected);
      EXPECT_EQ(drawing ? breaker->draws : breaker->updates, 1);
    }
  }
}

TEST_F(BkTypedGroupTest, DrawUsesGroupCamerasAndRestoresDefaults) {
  auto defaults = std::make_shared<BkCameraList>(BkCameraList{rt::make<BkCamera>()});
  BkCamera::defaultCameras = defaults;
  auto own = std::make_shared<BkCameraList>(BkCameraList{rt::make<BkCamera>()});
  // Sets no cameras of its own, so what it reads while drawing shows the list its group has put in
  // force.
  struct Looker : BkBasic {
    BkCameraListRef seen;
    void draw() override { seen = get_cameras(); }
  };
  auto group = rt::make<BkGroup>();
  auto looker = rt::make<Looker>();
  group->add(looker);
  group->set_cameras(own);
  group->draw();
  EXPECT_EQ(looker->seen, own);
  // If the default list stayed changed, whatever falls back to it after this group would use the
  // group's cameras.
  EXPECT_EQ(BkCamera::defaultCameras, defaults);
}

TEST_F(BkTypedGroupTest, KillReviveAndForEachRecursion) {
  auto outer = rt::make<BkTypedGroup<BkBasic>>();
  auto inner = rt::make<BkTypedGroup<BkBasic>>();
  auto x = rt::make<BkBasic>(), y = rt::make<BkBasic>(), z = rt::make<BkBasic>();
  inner->add(x);
  inner->add(y);
  outer->add(inner);
  outer->add(z);

  std::vector<int> order;
  outer->forEach([&](BkBasic* m) { order.push_back(m->ID); }, true);
  // Recursion visits the members of a nested group before the group itself, so x and y come ahead
  // of inner.
  EXPECT_EQ(order, (std::vector<int>{x->ID, y->ID, inner->ID, z->ID}));

  y->kill();
  order.clear();
  outer->forEachDead([&](BkBasic* m) { order.push_back(m->ID); }, true);
  EXPECT_TRUE(order.empty());  // inner itself is alive, so it is not recursed into

  // revive leaves existing-but-dead members alone.
  y->exists = true;
  outer->kill();
  // The kill reaches through the nested group: x is a member of inner, not of outer.
  EXPECT_FALSE(outer->alive || z->alive || x->alive);
  outer->revive();
  EXPECT_TRUE(z->exists && z->alive && inner->alive);
  EXPECT_TRUE(x->exists && x->alive);

  int probes = 0;
  auto typed = rt::make<BkGroup>();
  typed->add(rt::make<Probe>());
  typed->add(rt::make<BkBasic>());
  typed->forEachOfType<Probe>([&](Probe*) { ++probes; });
  EXPECT_EQ(probes, 1);
}

TEST_F(BkTypedGroupTest, ClearAndDestroy) {
  auto group = rt::make<BkTypedGroup<Probe>>();
  auto a = group->add(rt::make<Probe>());
  auto b = group->add(rt::make<Probe>());
  int removed = 0;
  group->get_memberRemoved()->add(listener([&](rt::Args) { ++removed; }));
  auto* array = group->members.get();
  group->clear();
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(group->length, 0);
  // The array object must be the same one, emptied in place, and the members are let go without
  // being destroyed.
  EXPECT_EQ(group->members.get(), array);
  EXPECT_EQ(a->destroys, 0);

  group->add(a);
  group->add(b);
  group->destroy();
  EXPECT_EQ(a->destroys + b->destroys, 2);
  EXPECT_EQ(group->members, nullptr);
  // Length stays at 2 although the array is gone, so a non-zero length does not prove that the
  // slots can be read. In this state remove answers null.
  EXPECT_EQ(group->length, 2);
  EXPECT_EQ(group->remove(a), nullptr);
}

TEST_F(BkTypedGroupTest, SortIsStable) {
  auto group = rt::make<BkTypedGroup<Probe>>();
  std::vector<rt::Ref<Probe>> p;
  const int keys[] = {3, 1, 3, 2, 1};
  for (int k : keys) {
    p.push_back(group->add(rt::make<Probe>()));
    // The update counter serves as a plain sort key here; nothing is updated.
    p.back()->updates = k;
  }
  // Returns order when a has the smaller key and its negation when larger, so the default order
  // must put small keys first. Equal keys return 0, which leaves them to the stability of the
  // sort.
  group->sort([](int32_t order, Probe* a, Probe* b) {
    return a->updates < b->updates ? order : (a->updates > b->updates ? -order : 0);
  });
  // Keys 3, 1, 3, 2, 1 become 1, 1, 2, 3, 3. Ties keep the order of adding: p[1] before p[4], p[0]
  // before p[2].
  std::vector<Probe*> expected = {p[1].get(), p[4].get(), p[3].get(), p[0].get(), p[2].get()};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(group->at(i), expected[i]);
}

TEST_F(BkTypedGroupTest, IteratorIsFixedAtCreation) {
  auto group = rt::make<BkTypedGroup<Probe>>();
  group->add(rt::make<Probe>());
  auto hiddenOne = group->add(rt::make<Probe>());
  hiddenOne->visible = false;
  auto it = group->iterator([](Probe* p) { return p->visible; });
  group->add(rt::make<Probe>());
  int seen = 0;
  while (it.hasNext()) {
    ASSERT_NE(it.next(), nullptr);
    ++seen;
  }
  // Of the two members present when the iterator was made, the filter drops the hidden one. The
  // third is visible but came too late, and next past the end answers null.
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(it.next(), nullptr);
}

// A group resolves to itself, while null and a plain member both give null, so callers need one
// null test for either case.
TEST_F(BkTypedGroupTest, ResolveGroupByKind) {
  auto group = rt::make<BkGroup>();
  auto basic = rt::make<BkBasic>();
  EXPECT_EQ(BkTypedGroupBase::resolveGroup(nullptr), nullptr);
  EXPECT_EQ(BkTypedGroupBase::resolveGroup(group.get()), group.get());
  EXPECT_EQ(BkTypedGroupBase::resolveGroup(basic.get()), nullptr);
}

}  // namespace
}  // namespace brindlekit::test

namespace brindlekit::test {
namespace {

TEST_F(BkTypedGroupTest, GetRandomStaysInsideTheSlotsAndMayAnswerNull) {
  auto group = rt::make<BkGroup>();
  EXPECT_EQ(group->getRandom(), nullptr);  // empty
  auto a = group->add(rt::make<BkBasic>());
  auto b = group->add(rt::make<BkBasic>());
  group->add(rt::make<BkBasic>());
  group->remove(b);  // slot 1 is null now
  bool sawNull = false, sawA = false;
  // With three equally likely slots, the chance that 200 picks all miss the null slot is
  // (2/3)^200, far too small to make the test flicker.
  for (int i = 0; i < 200; ++i) {
    auto pick = group->getRandom();
    sawNull |= pick == nullptr;
    sawA |= pick == a;
    EXPECT_TRUE(pick == nullptr || group->indexOf(pick.get()) >= 0);
  }
  EXPECT_TRUE(sawNull);
  EXPECT_TRUE(sawA);
  // Start 2 with the default length: the end index clamps to the last slot.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(group->getRandom(2).get(), group->at(2));
  // A negative start becomes 0; length 1 is the inclusive end index 1.
  for (int i = 0; i < 20; ++i) {
    auto pick = group->getRandom(-5, 1);
    // Slots 0 and 1 hold a and null, so the member in slot 2 must not come out.
    EXPECT_TRUE(pick == a || pick == nullptr);
  }
}

}  // namespace
}  // namespace brindlekit::test
