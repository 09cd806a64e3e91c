// The band pool hands every row of an operation to exactly one band, split
// after split, whoever draws it: the pixels of a banded operation are then
// the ones drawn on one thread.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "display/RowBandPool.h"

namespace display {
namespace {

// Rows [top, bottom) of one operation as the pool hands them out: how often
// each row was drawn, and how many calls it took.
struct RowVisits {
  std::vector<std::atomic<int>> perRow;
  std::atomic<int> calls{0};
  explicit RowVisits(int rows) : perRow(rows) {}
  void draw(int from, int to) {
    calls.fetch_add(1);
    for (int y = from; y < to; ++y) perRow[y].fetch_add(1);
  }
  int rowsNotDrawnOnce(int top, int bottom) const {
    int wrong = 0;
    for (int y = 0; y < static_cast<int>(perRow.size()); ++y) {
      const bool inside = y >= top && y < bottom;
      wrong += perRow[y].load() != (inside ? 1 : 0);
    }
    return wrong;
  }
};

class RowBandPoolTest : public ::testing::Test {
 protected:
  void TearDown() override {
    RowBandPool::setEnabled(true);
    RowBandPool::setSmallestSplit(RowBandPool::kDefaultSmallestSplit);
  }
};

TEST_F(RowBandPoolTest, EveryRowIsDrawnOnceSplitAfterSplit) {
  RowBandPool::setSmallestSplit(0);
  struct Case {
    int top, bottom;
  };
  // Thin (not worth a band), uneven and tall operations, one after another
  // as a frame's draws come.
  const Case cases[] = {{0, 1}, {3, 10}, {0, 17}, {5, 725}, {0, 720}, {100, 101}, {7, 391}};
  for (int round = 0; round < 200; ++round) {
    for (const Case& c : cases) {
      RowVisits visits(730);
      RowBandPool::shared().forEachBand(c.top, c.bottom, 1'000'000, [&](int from, int to) { visits.draw(from, to); });
      ASSERT_EQ(visits.rowsNotDrawnOnce(c.top, c.bottom), 0) << "rows " << c.top << " to " << c.bottom;
      // Tall ones in bands, where there are threads to draw them.
      if (RowBandPool::shared().threadCount() > 0 && c.bottom - c.top >= 300) { ASSERT_GT(visits.calls.load(), 1); }
    }
  }
}

TEST_F(RowBandPoolTest, SmallOperationsAndADisabledPoolDrawInOneCall) {
  RowVisits small(720);
  RowBandPool::shared().forEachBand(0, 720, RowBandPool::kDefaultSmallestSplit - 1,
                                    [&](int from, int to) { small.draw(from, to); });
  EXPECT_EQ(small.calls.load(), 1);
  EXPECT_EQ(small.rowsNotDrawnOnce(0, 720), 0);

  RowBandPool::setEnabled(false);
  RowVisits off(720);
  RowBandPool::shared().forEachBand(0, 720, 1'000'000, [&](int from, int to) { off.draw(from, to); });
  EXPECT_EQ(off.calls.load(), 1);
  EXPECT_EQ(off.rowsNotDrawnOnce(0, 720), 0);
}

// Threads of their own (a job pool drawing pictures) may draw while the
// frame's thread splits: each operation is still drawn whole, once.
TEST_F(RowBandPoolTest, OperationsFromSeveralThreadsAtOnceAreEachDrawnWhole) {
  RowBandPool::setSmallestSplit(0);
  constexpr int kThreads = 4;
  constexpr int kOperations = 300;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kOperations; ++i) {
        const int bottom = 64 + (i * 37 + t * 11) % 600;
        RowVisits visits(bottom);
        RowBandPool::shared().forEachBand(0, bottom, 1'000'000, [&](int from, int to) { visits.draw(from, to); });
        wrong += visits.rowsNotDrawnOnce(0, bottom);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

// A band that throws (an allocation failing, say) reaches the caller as the
// exception once every band is drawn, whichever thread drew it, and the pool
// splits the next operation as before.
TEST_F(RowBandPoolTest, ABandThatThrowsReachesTheCallerAfterEveryBandIsDrawn) {
  if (RowBandPool::shared().threadCount() == 0) GTEST_SKIP() << "one processor: nothing is split";
  RowBandPool::setSmallestSplit(0);
  enum class Thrower { EveryBand, CallerOnly, PoolThreadsOnly };
  struct Case {
    const char* name;
    Thrower thrower;
  };
  const Case cases[] = {{"every band", Thrower::EveryBand},
                        {"the caller's bands", Thrower::CallerOnly},
                        {"the pool threads' bands", Thrower::PoolThreadsOnly}};
  for (const Case& c : cases) {
    int thrown = 0;
    // Which thread takes a band is not fixed: enough rounds that the pool's
    // threads draw some.
    for (int round = 0; round < 200; ++round) {
      const std::thread::id caller = std::this_thread::get_id();
      RowVisits visits(720);
      std::atomic<int> throws{0};
      bool caught = false;
      try {
        RowBandPool::shared().forEachBand(0, 720, 1'000'000, [&](int from, int to) {
          visits.draw(from, to);
          const bool onCaller = std::this_thread::get_id() == caller;
          if (c.thrower == Thrower::EveryBand || (onCaller == (c.thrower == Thrower::CallerOnly))) {
            throws.fetch_add(1);
            throw std::bad_alloc();
          }
        });
      } catch (const std::bad_alloc&) {
        caught = true;
      }
      ASSERT_EQ(caught, throws.load() > 0) << c.name;
      // No band is left half done or drawn twice because another threw.
      ASSERT_EQ(visits.rowsNotDrawnOnce(0, 720), 0) << c.name;
      thrown += throws.load() > 0;

      RowVisits after(720);
      RowBandPool::shared().forEachBand(0, 720, 1'000'000, [&](int from, int to) { after.draw(from, to); });
      ASSERT_EQ(after.rowsNotDrawnOnce(0, 720), 0) << c.name;
      ASSERT_GT(after.calls.load(), 1) << c.name << ": the pool no longer splits";
    }
    EXPECT_GT(thrown, 0) << c.name;
  }
}

}  // namespace
}  // namespace display
