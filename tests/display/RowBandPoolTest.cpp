// The band pool hands every row of an operation to exactly one band, split
// after split, whoever draws it: the pixels of a banded operation are then
// the ones drawn on one thread.
#include <gtest/gtest.h>

#include <atomic>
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
      if (RowBandPool::shared().threadCount() > 0 && c.bottom - c.top >= 300) ASSERT_GT(visits.calls.load(), 1);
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

}  // namespace
}  // namespace display
