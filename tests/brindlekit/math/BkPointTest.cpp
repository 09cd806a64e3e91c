/*
 * Exercises points together with the pool and the cell store behind them. get() and weak() reuse a
 * pooled point if there is one, put() hands a point to the pool, and putWeak() does so only for a
 * weak one; consuming operations put a weak argument back themselves. Below the pool, a cell is
 * freed when the last reference to its point goes, and the next plain point takes it. The other
 * tests cover arithmetic, approximate angles, rounding, and points whose setters are overridden or
 * call back.
 */
#include "brindlekit/math/BkPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "brindlekit/math/BkCallbackPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/math/FreshPointCells.h"
#include "brindlekit/util/BkCellStore.h"

namespace brindlekit {
namespace {

class BkPointTest : public ::testing::Test {
 protected:
  // The pool is static and outlives a test, so it is emptied on both sides: the tests count its
  // length and expect get() to return a certain point.
  void SetUp() override { BkPoint::get_pool().clear(); }
  void TearDown() override { BkPoint::get_pool().clear(); }
};

TEST_F(BkPointTest, GetReusesAPutPointAndResetsItsFlags) {
  rt::Ref<BkPoint> fresh = BkPoint::get();
  EXPECT_EQ(fresh->x(), 0);
  EXPECT_EQ(fresh->y(), 0);
  fresh->put();
  EXPECT_TRUE(fresh->_inPool);
  rt::Ref<BkPoint> again = BkPoint::get(3, 4);
  // The same object comes back, so anyone still holding it from before the put() sees the new
  // coordinates.
  EXPECT_EQ(again.get(), fresh.get());
  EXPECT_EQ(again->x(), 3);
  EXPECT_EQ(again->y(), 4);
  EXPECT_FALSE(again->_inPool);
  EXPECT_FALSE(again->_weak);
}

TEST_F(BkPointTest, PutIsIdempotentAndPutWeakIgnoresStrongPoints) {
  rt::Ref<BkPoint> p = BkPoint::get(1, 1);
  p->putWeak();
  EXPECT_EQ(BkPoint::get_pool().get_length(), 0);
  p->put();
  p->put();
  EXPECT_EQ(BkPoint::get_pool().get_length(), 1);
  rt::Ref<BkPoint> w = BkPoint::weak(2, 2);
  EXPECT_TRUE(w->_weak);
  // This clears the weak flag along with pooling the point, so the second putWeak() has nothing to
  // do.
  w->putWeak();
  EXPECT_TRUE(w->_inPool);
  EXPECT_FALSE(w->_weak);
  w->putWeak();
  EXPECT_EQ(BkPoint::get_pool().get_length(), 1);  // p went out again to make w
}

TEST_F(BkPointTest, APointNotOwnedThroughReferencesStaysOutOfThePool) {
  // A pool entry is a reference. Pooling an object on the stack would leave the pool with a
  // reference to storage that ends with the test.
  BkPoint onStack(1, 2);
  onStack.put();
  EXPECT_FALSE(onStack._inPool);
  EXPECT_EQ(BkPoint::get_pool().get_length(), 0);
  // The fixture empties only the point pool, so the rect pool may hold something already and is
  // compared with its earlier length.
  const auto rectsPooledBefore = BkRect::get_pool().get_length();
  BkRect rectOnStack(1, 2, 3, 4);
  rectOnStack.put();
  EXPECT_EQ(BkRect::get_pool().get_length(), rectsPooledBefore);
}

TEST_F(BkPointTest, ConsumingOperationsPutWeakArgumentsBack) {
  using Op = void (*)(BkPoint&, const rt::Ref<BkPoint>&);
  // putsBack tells whether the operation consumes a weak argument. The two Weak variants, and
  // copyTo(), which writes into its argument, leave it with the caller.
  struct Case {
    const char* name;
    Op op;
    bool putsBack;
  };
  const Case cases[] = {
      {"addPoint", [](BkPoint& p, const rt::Ref<BkPoint>& a) { p.addPoint(a); }, true},
      {"addPointWeak", [](BkPoint& p, const rt::Ref<BkPoint>& a) { p.addPointWeak(a); }, false},
      {"subtractPoint", [](BkPoint& p, const rt::Ref<BkPoint>& a) { p.subtractPoint(a); }, true},
      {"subtractPointWeak",
       [](BkPoint& p, const rt::Ref<BkPoint>& a) { p.subtractPointWeak(a); }, false},
      {"copyFrom", [](BkPoint& p, const rt::Ref<BkPoint>& a) { p.copyFrom(a); }, true},
      {"copyTo", [](BkPoint& p, const rt::Ref<BkPoint>& a) { p.copyTo(a); }, false},
      {"rotate", [](BkPoint& p, const rt::Ref<BkPoint>& a) { p.rotate(a, 10); }, true},
      {"distanceTo", [](BkPoint& p, const rt::Ref<BkPoint>& a) { p.distanceTo(a); }, true},
      {"angleBetween", [](BkPoint& p, const rt::Ref<BkPoint>& a) { p.angleBetween(a); }, true},
      {"equals", [](BkPoint& p, const rt::Ref<BkPoint>& a) { p.equals(a); }, true},
  };
  for (const Case& c : cases) {
    rt::Ref<BkPoint> target = BkPoint::get(5, 5);
    rt::Ref<BkPoint> argument = BkPoint::weak(1, 2);
    c.op(*target, argument);
    EXPECT_EQ(argument->_inPool, c.putsBack) << c.name;
    target->put();
    argument->put();
    BkPoint::get_pool().clear();
  }
}

TEST_F(BkPointTest, Arithmetic) {
  auto p = rt::make<BkPoint>(1, 2);
  p->add(1, 1).scale(2);
  EXPECT_EQ(p->x(), 4);
  EXPECT_EQ(p->y(), 6);
  p->addPoint(BkPoint::weak(1, 2));
  EXPECT_EQ(p->x(), 5);
  EXPECT_EQ(p->y(), 8);
  p->subtract(5, 8);
  EXPECT_EQ(p->x(), 0);
  EXPECT_EQ(p->y(), 0);
  p->subtractPoint(BkPoint::weak(-1, -2));
  EXPECT_EQ(p->x(), 1);
  EXPECT_EQ(p->y(), 2);
}

TEST_F(BkPointTest, CopyToWithoutDestinationTakesAPooledPoint) {
  rt::Ref<BkPoint> spare = BkPoint::get();
  spare->put();
  auto p = rt::make<BkPoint>(7, -3);
  rt::Ref<BkPoint> copy = p->copyTo();
  // The pool held only spare, so getting that same object shows that the copy was not newly made.
  EXPECT_EQ(copy.get(), spare.get());
  EXPECT_EQ(copy->x(), 7);
  EXPECT_EQ(copy->y(), -3);
}

TEST_F(BkPointTest, AngleBetweenOnAxesAndDiagonals) {
  struct Case {
    double x, y, degrees;
  };
  // Zero degrees points up, as y grows downwards, and the angle grows clockwise. Axes and
  // diagonals come out right; between them the result is approximate: (2, 1) gives 120, where an
  // arctangent would give about 116.57. Two equal points give 0.
  const Case cases[] = {{0, -1, 0},  {1, 0, 90},  {0, 1, 180}, {-1, 0, -90},
                        {1, -1, 45}, {-1, 1, -135}, {0, 0, 0},   {2, 1, 120}};
  auto origin = rt::make<BkPoint>();
  for (const Case& c : cases) {
    EXPECT_NEAR(origin->angleBetween(rt::make<BkPoint>(c.x, c.y)), c.degrees, 1e-9)
        << c.x << "," << c.y;
  }
}

TEST_F(BkPointTest, RotateUsesTheFastSine) {
  auto p = rt::make<BkPoint>(1, 0);
  p->rotate(rt::make<BkPoint>(0, 0), 90);
  // The tolerance is smaller than the value, so an exact 0 would fail: this pins the small error
  // of the fast approximation.
  EXPECT_NEAR(p->x(), -3.6e-10, 1e-10);
  EXPECT_EQ(p->y(), 1);

  auto q = rt::make<BkPoint>(1, 0);
  q->rotate(rt::make<BkPoint>(0, 0), 0);
  EXPECT_EQ(q->x(), 1);
  EXPECT_EQ(q->y(), 0);

  auto r = rt::make<BkPoint>(1, 0);
  r->rotate(rt::make<BkPoint>(0, 0), 30);
  EXPECT_NEAR(r->x(), 0.8667, 1e-4);  // the polynomial, not the true 0.8660
  EXPECT_NEAR(r->y(), 0.5, 1e-4);

  // Relative to the pivot (2, 2) the point is (1, 0). Half a turn makes that (-1, 0), and adding
  // the pivot back gives (1, 2).
  auto s = rt::make<BkPoint>(3, 2);
  s->rotate(rt::make<BkPoint>(2, 2), 180);  // about a pivot away from the origin
  EXPECT_NEAR(s->x(), 1, 1e-6);
  EXPECT_NEAR(s->y(), 2, 1e-6);
}

TEST_F(BkPointTest, RoundingConvertsTo32BitIntegers) {
  struct Case {
    double x, y;
    BkPoint& (BkPoint::*op)();
    double ex, ey;
  };
  // Halves round up, so -2.5 becomes -2. The result passes through a 32-bit integer: NaN and 2^31
  // become -2147483648, infinity becomes 0, and 4294967297.5 is floored to 2^32 + 1, which leaves
  // 1.
  const Case cases[] = {
      {2.5, -2.5, &BkPoint::round, 3, -2},
      {-0.5, 0.5, &BkPoint::floor, -1, 0},
      {-0.5, 0.5, &BkPoint::ceil, 0, 1},
      {NAN, 2147483648.0, &BkPoint::floor, -2147483648.0, -2147483648.0},
      {INFINITY, 4294967297.5, &BkPoint::floor, 0, 1},
  };
  for (const Case& c : cases) {
    auto p = rt::make<BkPoint>(c.x, c.y);
    (p.get()->*c.op)();
    EXPECT_EQ(p->x(), c.ex) << c.x;
    EXPECT_EQ(p->y(), c.ey) << c.y;
  }
}

TEST_F(BkPointTest, EqualsAndInCoords) {
  auto one = rt::make<BkPoint>(1, 1);
  // A tiny difference is tolerated: 0.00000005 still counts as equal, 0.0000002 does not, and NaN
  // is never equal.
  EXPECT_TRUE(one->equals(rt::make<BkPoint>(1.00000005, 1)));
  EXPECT_FALSE(one->equals(rt::make<BkPoint>(1.0000002, 1)));
  EXPECT_FALSE(one->equals(rt::make<BkPoint>(NAN, 1)));

  EXPECT_TRUE(rt::make<BkPoint>(0, 0)->inCoords(0, 0, 10, 10));
  EXPECT_TRUE(rt::make<BkPoint>(10, 10)->inCoords(0, 0, 10, 10));
  EXPECT_FALSE(rt::make<BkPoint>(10.0001, 5)->inCoords(0, 0, 10, 10));

  rt::Ref<BkRect> weakRect = BkRect::weak(0, 0, 10, 10);
  EXPECT_TRUE(one->inRect(weakRect));
  EXPECT_FALSE(weakRect->_inPool);  // stays with the caller
  weakRect->put();
}

TEST_F(BkPointTest, DistanceAndTransform) {
  auto p = rt::make<BkPoint>(1, 1);
  EXPECT_DOUBLE_EQ(p->distanceTo(rt::make<BkPoint>(4, 5)), 5);
  struct Matrix {
    double a, b, c, d, tx, ty;
  };
  // The new x is 2 + 9 + 10 = 21 and the new y is 4 + 12 + 20 = 36. Both use the old coordinates,
  // so x must not be overwritten before y is computed.
  p->set(2, 3).transform(Matrix{1, 2, 3, 4, 10, 20});
  EXPECT_EQ(p->x(), 2 * 1 + 3 * 3 + 10);
  EXPECT_EQ(p->y(), 2 * 2 + 3 * 4 + 20);
}

TEST_F(BkPointTest, FlashPointCopies) {
  struct FlashPoint {
    double x, y;
  };
  auto p = rt::make<BkPoint>(1, 2);
  FlashPoint f{10, 20};
  p->addToFlash(f);
  EXPECT_EQ(f.x, 11);
  EXPECT_EQ(f.y, 22);
  p->subtractFromFlash(f);
  p->subtractFromFlash(f);
  EXPECT_EQ(f.x, 9);
  EXPECT_EQ(f.y, 18);
  FlashPoint made = p->copyToFlash<FlashPoint>();
  EXPECT_EQ(made.x, 1);
  EXPECT_EQ(made.y, 2);
  p->copyFromFlash(f);
  EXPECT_EQ(p->x(), 9);
}

TEST_F(BkPointTest, ToStringRoundsToThreeDecimals) {
  EXPECT_EQ(rt::make<BkPoint>(1.23456, -2)->toString(), "(x: 1.235 | y: -2)");
}

// set() stores directly only on a plain point; a subclass that overrides
// just the coordinate setters still sees every write, x before y, and what
// its setters store is what the point holds.
TEST_F(BkPointTest, SetGoesThroughTheSettersOfASubclass) {
  // Records each value as it arrives and stores it rounded, so the test can tell what was passed
  // in from what was kept.
  struct Snapping : BkPoint {
    std::vector<double> writes;
    double set_x(double value) override {
      writes.push_back(value);
      return BkPoint::set_x(std::round(value));
    }
    double set_y(double value) override {
      writes.push_back(value);
      return BkPoint::set_y(std::round(value));
    }
  };
  auto point = rt::make<Snapping>();
  point->set(1.4, 2.6);
  EXPECT_EQ(point->writes, (std::vector<double>{1.4, 2.6}));
  EXPECT_EQ(point->x(), 1);
  EXPECT_EQ(point->y(), 3);

  auto plain = BkPoint::get();
  plain->set(1.4, 2.6);
  EXPECT_EQ(plain->x(), 1.4);
  EXPECT_EQ(plain->y(), 2.6);
  plain->put();
}

TEST_F(BkPointTest, CallbackPointFromOneFunction) {
  std::vector<char> calls;
  auto point = rt::make<BkCallbackPoint>([&](BkPoint&) { calls.push_back('f'); });
  EXPECT_TRUE(calls.empty());  // construction fires nothing
  point->set(1, 2);
  // One call each for x and y, and one for the pair.
  EXPECT_EQ(calls.size(), 3u);
  point->set_x(5);
  EXPECT_EQ(calls.size(), 4u);
  point->add(1, 1);  // every operation goes through the setters
  EXPECT_EQ(calls.size(), 6u);
  // Neither call pools a callback point. From the pool, get() could hand it out as a plain point
  // while it still calls back.
  point->put();
  point->putWeak();
  EXPECT_FALSE(point->_inPool);
  EXPECT_FALSE(point->_weak);
  EXPECT_EQ(BkPoint::get_pool().get_length(), 0);
}

TEST_F(BkPointTest, CallbackPointXYDefaultsToTheXCallback) {
  std::vector<char> calls;
  // Without a third function the pair is reported through the x callback, which is why set() below
  // gives x, y, x.
  auto point = rt::make<BkCallbackPoint>([&](BkPoint&) { calls.push_back('x'); },
                                         [&](BkPoint&) { calls.push_back('y'); });
  point->set_y(3);
  EXPECT_EQ(calls, std::vector<char>({'y'}));
  calls.clear();
  point->set(1, 2);
  EXPECT_EQ(calls, std::vector<char>({'x', 'y', 'x'}));
  // destroy() drops the callbacks, but the coordinates can still be written and read.
  point->destroy();
  calls.clear();
  point->set(4, 5);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(point->x(), 4);
}

TEST_F(BkPointTest, ConsumingOperationsLeaveAWeakCallbackPointAlone) {
  int calls = 0;
  auto callback = rt::make<BkCallbackPoint>([&](BkPoint&) { ++calls; });
  // Set by hand, because weak() makes plain points. addPoint() would put a plain weak point back,
  // but this one has to stay out of the pool.
  callback->_weak = true;
  auto p = rt::make<BkPoint>();
  p->addPoint(callback);
  EXPECT_FALSE(callback->_inPool);
  EXPECT_EQ(BkPoint::get_pool().get_length(), 0);
}

std::uintptr_t addressOf(const BkPoint* point) { return reinterpret_cast<std::uintptr_t>(point); }

// Points of other sizes (the callback point, a subclass with a field) made
// in between take no cell, so the plain points still follow each other.
TEST_F(BkPointTest, PointsMadeInARowLieBackToBackAndOtherSizesGoElsewhere) {
  struct Tagged : BkPoint {
    int tag = 7;
  };
  // Declared before the points so that it outlives them, locals being destroyed in reverse order.
  // The alignment check below relies on the first point starting a block.
  testing::FreshPointCells fresh;
  std::vector<rt::Ref<BkPoint>> points;
  points.push_back(BkPoint::get(1, 2));
  auto callback = rt::make<BkCallbackPoint>([](BkPoint&) {});
  points.push_back(rt::make<BkPoint>(3, 4));
  points.push_back(BkPoint::weak());
  auto tagged = rt::make<Tagged>();
  points.push_back(BkPoint::get());
  EXPECT_EQ(addressOf(points[0].get()) % BkCellStore::kBlockAlignment, 0u);
  for (size_t i = 1; i < points.size(); ++i) {
    EXPECT_EQ(addressOf(points[i].get()), addressOf(points[i - 1].get()) + sizeof(BkPoint)) << "point " << i;
  }
  // Neither object took a cell, so dropping them must not raise the free count.
  const size_t freeCells = BkPoint::get_cells().freeCount();
  callback = nullptr;
  tagged = nullptr;
  EXPECT_EQ(BkPoint::get_cells().freeCount(), freeCells);
}

TEST_F(BkPointTest, APointsCellIsFreedWithItsLastReferenceAndTakenNext) {
  testing::FreshPointCells fresh;
  BkCellStore& cells = BkPoint::get_cells();
  auto point = rt::make<BkPoint>(1, 2);
  // Kept only to compare addresses later; it must not be read through once the point is freed.
  BkPoint* const cell = point.get();
  rt::Ref<BkPoint> other = point;
  const size_t freeCells = cells.freeCount();
  point = nullptr;
  EXPECT_EQ(cells.freeCount(), freeCells);
  EXPECT_EQ(other->x(), 1);
  // A pooled point is held by the pool, not freed.
  other->put();
  other = nullptr;
  EXPECT_EQ(cells.freeCount(), freeCells);
  // The pool held the last reference, so clearing it is what frees the cell.
  BkPoint::get_pool().clear();
  EXPECT_EQ(cells.freeCount(), freeCells + 1);
  auto next = rt::make<BkPoint>(5, 6);
  EXPECT_EQ(next.get(), cell);
  EXPECT_EQ(next->x(), 5);
  EXPECT_EQ(cells.freeCount(), freeCells);
}

#if defined(__SANITIZE_ADDRESS__)
// The report depends on the freed cell being poisoned for AddressSanitizer, as a read after an
// ordinary heap free would be named differently. The volatile variable keeps the read from being
// optimized away, and EXPECT_DEATH runs the block in a child process, so the abort does not end
// the whole run.
TEST_F(BkPointTest, UsingAFreedPointIsReported) {
  EXPECT_DEATH(
      {
        BkPoint* freed = rt::make<BkPoint>(1, 2).get();  // the only reference ends with the statement
        volatile double x = freed->x();
        (void)x;
      },
      "use-after-poison");
}
#endif

}  // namespace
}  // namespace brindlekit
