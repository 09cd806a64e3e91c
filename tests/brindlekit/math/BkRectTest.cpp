/*
 * Checks rectangle geometry together with the pool rules that go with it. A rectangle obtained
 * through weak() is lent for one operation: the operation that consumes it puts it back, which the
 * tests read from _inPool and _weak. Operations that write into their argument leave it in use.
 * The last test goes below the pool, to the per-thread store that supplies the memory of new
 * rectangles.
 */
#include "brindlekit/math/BkRect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "brindlekit/math/BkPoint.h"
#include "brindlekit/util/BkCellStore.h"

namespace brindlekit {
namespace {

class BkRectTest : public ::testing::Test {
 protected:
  // The pools are static and outlive a test. Emptying them before and after keeps one test's
  // returned objects from being handed out in the next, and makes pool lengths and reused
  // addresses predictable.
  void SetUp() override {
    BkRect::get_pool().clear();
    BkPoint::get_pool().clear();
  }
  void TearDown() override { SetUp(); }
};

// Compares exactly, without a tolerance: the expected values are small whole numbers, which
// doubles hold exactly.
void expectRect(const rt::Ref<BkRect>& r, double x, double y, double w, double h) {
  EXPECT_EQ(r->x, x);
  EXPECT_EQ(r->y, y);
  EXPECT_EQ(r->width, w);
  EXPECT_EQ(r->height, h);
}

TEST_F(BkRectTest, PoolReuseAndIdempotentPut) {
  rt::Ref<BkRect> r = BkRect::get(1, 2, 3, 4);
  r->put();
  // A second put must not add the rectangle again, or the pool would later hand the same object to
  // two users.
  r->put();
  EXPECT_EQ(BkRect::get_pool().get_length(), 1);
  rt::Ref<BkRect> again = BkRect::weak(5, 6, 7, 8);
  // The same object comes back with new values, now marked weak and no longer in the pool.
  EXPECT_EQ(again.get(), r.get());
  expectRect(again, 5, 6, 7, 8);
  EXPECT_TRUE(again->_weak);
  EXPECT_FALSE(again->_inPool);
  again->putWeak();
  EXPECT_TRUE(again->_inPool);
  EXPECT_FALSE(again->_weak);
  rt::Ref<BkRect> strong = BkRect::get();
  // putWeak acts on weak rectangles alone, so one obtained through get() stays with its holder.
  strong->putWeak();
  EXPECT_FALSE(strong->_inPool);
}

TEST_F(BkRectTest, ConsumingOperationsPutWeakRectanglesBack) {
  using Op = void (*)(BkRect&, const rt::Ref<BkRect>&);
  // Each lambda captures nothing, so it converts to a plain function pointer and the table can
  // hold one per operation.
  struct Case {
    const char* name;
    Op op;
    bool putsBack;
  };
  const Case cases[] = {
      {"copyFrom", [](BkRect& r, const rt::Ref<BkRect>& a) { r.copyFrom(a); }, true},
      {"copyTo", [](BkRect& r, const rt::Ref<BkRect>& a) { r.copyTo(a); }, false},
      {"union", [](BkRect& r, const rt::Ref<BkRect>& a) { r.union_(a); }, true},
      {"overlaps", [](BkRect& r, const rt::Ref<BkRect>& a) { r.overlaps(a); }, true},
      {"intersection (overlapping)",
       [](BkRect& r, const rt::Ref<BkRect>& a) { r.intersection(a)->put(); }, true},
      {"intersection (apart)",
       [](BkRect& r, const rt::Ref<BkRect>& a) {
         // Moves the argument past the target's right edge at 10, so the path without an overlap
         // is taken; the argument must go back on that path too.
         a->x = 100;
         r.intersection(a)->put();
       },
       true},
      {"equals", [](BkRect& r, const rt::Ref<BkRect>& a) { r.equals(a); }, true},
  };
  for (const Case& c : cases) {
    auto target = rt::make<BkRect>(0, 0, 10, 10);
    rt::Ref<BkRect> argument = BkRect::weak(5, 5, 10, 10);
    c.op(*target, argument);
    EXPECT_EQ(argument->_inPool, c.putsBack) << c.name;
    // Returns the argument in the copyTo case, where it is still out; for the others this second
    // put changes nothing.
    argument->put();
    BkRect::get_pool().clear();
  }
}

TEST_F(BkRectTest, Overlaps) {
  struct Case {
    double ax, ay, aw, ah, bx, by, bw, bh;
    bool overlaps;
  };
  // Both comparisons are strict: each rectangle must start before the other ends. A zero-width one
  // at x 5 overlaps 0 to 10, as 5 < 10 and 5 > 0, but not 5 to 15, as its right edge 5 is not
  // greater than 5.
  const Case cases[] = {
      {0, 0, 10, 10, 10, 0, 5, 5, false},  // touching edges
      {0, 0, 10, 10, 9.5, 0, 5, 5, true},
      {5, 0, 0, 10, 0, 0, 10, 10, true},
      {5, 0, 0, 10, 5, 0, 10, 10, false},
  };
  for (const Case& c : cases) {
    auto a = rt::make<BkRect>(c.ax, c.ay, c.aw, c.ah);
    EXPECT_EQ(a->overlaps(rt::make<BkRect>(c.bx, c.by, c.bw, c.bh)), c.overlaps) << c.bx;
  }
}

TEST_F(BkRectTest, ContainsPointIncludesEveryEdge) {
  struct Case {
    double x, y;
    bool inside;
  };
  auto r = rt::make<BkRect>(0, 0, 10, 10);
  // Unlike overlaps, the comparisons include the right and bottom edges, so (10, 10) is inside;
  // there is no tolerance beyond them.
  for (Case c : {Case{0, 0, true}, Case{10, 10, true}, Case{10, 0, true}, Case{10.0001, 0, false}}) {
    EXPECT_EQ(r->containsPoint(rt::make<BkPoint>(c.x, c.y)), c.inside) << c.x << "," << c.y;
  }
  rt::Ref<BkPoint> weak = BkPoint::weak(1, 1);
  r->containsPoint(weak);
  EXPECT_TRUE(weak->_inPool);
}

TEST_F(BkRectTest, Intersection) {
  auto a = rt::make<BkRect>(0, 0, 10, 10);
  expectRect(a->intersection(rt::make<BkRect>(5, 5, 10, 10)), 5, 5, 5, 5);
  // Without an overlap and without a given result, the answer is a rectangle of zeros.
  expectRect(a->intersection(rt::make<BkRect>(10, 0, 5, 5)), 0, 0, 0, 0);
  auto kept = rt::make<BkRect>(1, 2, 3, 4);
  rt::Ref<BkRect> out = a->intersection(rt::make<BkRect>(10, 0, 5, 5), kept);
  EXPECT_EQ(out.get(), kept.get());
  // A given result is returned untouched when nothing overlaps: it still reads 1, 2, 3, 4, so
  // callers can't take its contents as the intersection without knowing that there was one.
  expectRect(kept, 1, 2, 3, 4);
}

TEST_F(BkRectTest, IntersectionWithAWeakArgumentDoesNotHandItOutAsTheResult) {
  rt::Ref<BkRect> weak = BkRect::weak(5, 5, 10, 10);
  auto a = rt::make<BkRect>(0, 0, 10, 10);
  // The pool is empty at this point. If the argument went back before the result was taken, the
  // pool would hand out that same object, and writing the result would overwrite the values being
  // read.
  rt::Ref<BkRect> result = a->intersection(weak);
  EXPECT_NE(result.get(), weak.get());
  EXPECT_TRUE(weak->_inPool);
  expectRect(result, 5, 5, 5, 5);
}

TEST_F(BkRectTest, UnionsAndTwoPoints) {
  auto r = rt::make<BkRect>(0, 0, 1, 1);
  // The union spans the outer edges: the right edge is max(0 + 1, 5 + 1) = 6, and the bottom
  // likewise.
  r->union_(rt::make<BkRect>(5, 5, 1, 1));
  expectRect(r, 0, 0, 6, 6);
  r->set(0, 0, 1, 1).unionWithPoint(rt::make<BkPoint>(-2, 3));
  expectRect(r, -2, 0, 3, 3);
  rt::Ref<BkPoint> p1 = BkPoint::weak(4, 1);
  rt::Ref<BkPoint> p2 = BkPoint::weak(1, 5);
  // The points may come in any order: x runs from min(4, 1) = 1 over a width of 3, y from 1 over a
  // height of 4.
  r->fromTwoPoints(p1, p2);
  expectRect(r, 1, 1, 3, 4);
  EXPECT_TRUE(p1->_inPool);
  EXPECT_TRUE(p2->_inPool);
  rt::Ref<BkRect> weak = BkRect::weak(-1, -1, 1, 1);
  r->union_(weak);
  expectRect(r, -1, -1, 5, 6);
  EXPECT_TRUE(weak->_inPool);
}

TEST_F(BkRectTest, EdgeProperties) {
  auto r = rt::make<BkRect>(0, 0, 10, 10);
  // Moving the left or top edge keeps the opposite one in place: the right edge stays at 10, so
  // the width falls to 8. Moving the right or bottom edge changes just the size.
  EXPECT_EQ(r->set_left(2), 2);
  expectRect(r, 2, 0, 8, 10);
  r->set_bottom(4);
  EXPECT_EQ(r->height, 4);
  r->set_top(1);
  expectRect(r, 2, 1, 8, 3);
  r->set_right(5);
  EXPECT_EQ(r->width, 3);
  EXPECT_EQ(r->get_right(), 5);
  EXPECT_EQ(r->get_bottom(), 4);
  EXPECT_TRUE(rt::make<BkRect>(0, 0, 0, 5)->get_isEmpty());
  // Empty means a width or height of exactly 0; a negative size does not count.
  EXPECT_FALSE(rt::make<BkRect>(0, 0, -1, 5)->get_isEmpty());
}

TEST_F(BkRectTest, Rounding) {
  auto r = rt::make<BkRect>(0.5, -0.5, 1.5, 2.49);
  // Halves round upwards, so 0.5 becomes 1 and -0.5 becomes 0. Each field is rounded by itself,
  // not the edges: in the floor case below the right edge goes from 0.5 + 1.5 = 2 to 0 + 1 = 1.
  r->round();
  expectRect(r, 1, 0, 2, 2);
  r->set(0.5, -0.5, 1.5, 2.49).floor();
  expectRect(r, 0, -1, 1, 2);
  r->set(0.5, -0.5, 1.5, 2.49).ceil();
  expectRect(r, 1, 0, 2, 3);
}

TEST_F(BkRectTest, CopyToAWeakRectangleLeavesItInUse) {
  rt::Ref<BkRect> weak = BkRect::weak();
  auto r = rt::make<BkRect>(1, 2, 3, 4);
  // Here the argument is the destination. Putting it back would let the next user of the pool
  // overwrite the copy before the caller reads it; the copyFrom below is what finally consumes it.
  EXPECT_EQ(r->copyTo(weak).get(), weak.get());
  expectRect(weak, 1, 2, 3, 4);
  EXPECT_TRUE(weak->_weak);
  EXPECT_FALSE(weak->_inPool);
  auto other = rt::make<BkRect>();
  other->copyFrom(weak);
  expectRect(other, 1, 2, 3, 4);
  EXPECT_TRUE(weak->_inPool);
}

TEST_F(BkRectTest, EqualsWithinEpsilon) {
  auto r = rt::make<BkRect>(1, 2, 3, 4);
  // A difference of 0.00000005 is accepted and one of 0.000001 is not, so the tolerance lies
  // between the two.
  EXPECT_TRUE(r->equals(rt::make<BkRect>(1.00000005, 2, 3, 4)));
  EXPECT_FALSE(r->equals(rt::make<BkRect>(1, 2, 3, 4.000001)));
}

TEST_F(BkRectTest, ToStringListsTheFourFieldsInOrder) {
  EXPECT_EQ(rt::make<BkRect>(1, 2, 3, 4)->toString(), "(x: 1 | y: 2 | w: 3 | h: 4)");
}

TEST_F(BkRectTest, FlashRectangleCopies) {
  // The copies are templates that need just these four member names, so a local struct will do.
  // copyToFlash must be told the type, as it has no argument to deduce it from.
  struct FlashRect {
    double x, y, width, height;
  };
  auto r = rt::make<BkRect>();
  r->copyFromFlash(FlashRect{1, 2, 3, 4});
  expectRect(r, 1, 2, 3, 4);
  FlashRect out = r->copyToFlash<FlashRect>();
  EXPECT_EQ(out.width, 3);
  EXPECT_EQ(out.height, 4);
}

// A thread's first rectangles come from its own new store, so they follow
// each other, one 64-byte line each; a subclass with a field of its own made
// in between takes no cell. A rectangle freed on another thread joins that
// thread's store.
TEST_F(BkRectTest, RectanglesMadeInARowFillOneLineEachOfTheirThreadsStore) {
  struct Tagged : BkRect {
    double tag = 7;  // an int would fit in the rectangle's tail padding
  };
  std::vector<rt::Ref<BkRect>> rects;
  const BkCellStore* workerCells = nullptr;
  std::thread worker([&] {
    // Asked for inside the worker, because get_cells() answers with the calling thread's store.
    workerCells = &BkRect::get_cells();
    rects.push_back(rt::make<BkRect>(1, 2, 3, 4));
    auto tagged = rt::make<Tagged>();
    rects.push_back(rt::make<BkRect>());
    rects.push_back(rt::make<BkRect>());
  });
  worker.join();
  EXPECT_NE(workerCells, &BkRect::get_cells());
  for (size_t i = 0; i < rects.size(); ++i) {
    const auto address = reinterpret_cast<std::uintptr_t>(rects[i].get());
    EXPECT_EQ(address % 64, 0u) << "rectangle " << i;
    if (i > 0) { EXPECT_EQ(address, reinterpret_cast<std::uintptr_t>(rects[i - 1].get()) + 64) << "rectangle " << i; }
  }
  // The worker has ended, yet its rectangles are still readable: the cells' memory has to outlive
  // the thread that took them.
  expectRect(rects[0], 1, 2, 3, 4);
  const size_t freeCells = BkRect::get_cells().freeCount();
  // Kept for its address alone; it is not dereferenced after pop_back has destroyed the rectangle.
  BkRect* const freed = rects.back().get();
  rects.pop_back();
  EXPECT_EQ(BkRect::get_cells().freeCount(), freeCells + 1);
  EXPECT_EQ(rt::make<BkRect>().get(), freed);  // taken again at once, freed again here
}

}  // namespace
}  // namespace brindlekit
