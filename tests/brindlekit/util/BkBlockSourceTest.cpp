#include "brindlekit/util/BkBlockSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "brindlekit/util/BkCellStore.h"

namespace brindlekit {
namespace {

std::uintptr_t startOf(const void* block) { return reinterpret_cast<std::uintptr_t>(block); }
std::uintptr_t regionIndexOf(const void* block) { return startOf(block) / BkBlockSource::kRegionBytes; }
std::uintptr_t inWholeLines(std::size_t bytes) { return (bytes + 63) / 64 * 64; }

// Blocks of any size (rounded up to whole lines) are aligned, follow one
// another inside a region, and never reach past it: a block that would is
// the first of a new region.
TEST(BkBlockSourceTest, BlocksFollowOneAnotherOnLinesWithinTheirRegion) {
  std::vector<std::pair<void*, std::size_t>> blocks;
  for (std::size_t bytes : {std::size_t{1}, std::size_t{64}, std::size_t{100}, std::size_t{16368},
                            std::size_t{700000}, std::size_t{700000}, std::size_t{700000}, std::size_t{48}}) {
    blocks.emplace_back(BkBlockSource::take(bytes), bytes);
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto [block, bytes] = blocks[i];
    EXPECT_EQ(startOf(block) % BkBlockSource::kBlockAlignment, 0u) << "block " << i;
    EXPECT_EQ(regionIndexOf(block), regionIndexOf(static_cast<char*>(block) + bytes - 1)) << "block " << i << " crosses";
    std::memset(block, static_cast<int>(i), bytes);  // all of it is usable
    if (i == 0) continue;
    const auto [previous, previousBytes] = blocks[i - 1];
    const std::uintptr_t previousEnd = startOf(previous) + inWholeLines(previousBytes);
    if (regionIndexOf(block) == regionIndexOf(previous)) {
      EXPECT_EQ(startOf(block), previousEnd) << "block " << i;
    } else {
      // Only a block that did not fit after the previous one starts a region.
      EXPECT_EQ(startOf(block) % BkBlockSource::kRegionBytes, 0u) << "block " << i;
      const std::uintptr_t used = previousEnd - regionIndexOf(previous) * BkBlockSource::kRegionBytes;
      EXPECT_GT(used + inWholeLines(bytes), BkBlockSource::kRegionBytes) << "block " << i << " would have fitted";
    }
  }
  // The fourth 700,000-byte block cannot share a region with the other three.
  EXPECT_NE(regionIndexOf(blocks[4].first), regionIndexOf(blocks[6].first));
}

TEST(BkBlockSourceTest, RefusesEmptyAndLargerThanARegion) {
  EXPECT_THROW(BkBlockSource::take(0), std::bad_alloc);
  EXPECT_THROW(BkBlockSource::take(BkBlockSource::kRegionBytes + 1), std::bad_alloc);
  void* whole = BkBlockSource::take(BkBlockSource::kRegionBytes);
  EXPECT_EQ(startOf(whole) % BkBlockSource::kRegionBytes, 0u);
}

// Threads taking blocks at the same time each get bytes of their own.
TEST(BkBlockSourceTest, BlocksOfManyThreadsNeverOverlap) {
  constexpr int kThreads = 4;
  constexpr int kBlocksEach = 200;
  constexpr std::size_t kBytes = 4096;
  std::vector<std::vector<unsigned char*>> taken(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&taken, t] {
      for (int i = 0; i < kBlocksEach; ++i) {
        auto* block = static_cast<unsigned char*>(BkBlockSource::take(kBytes));
        std::memset(block, t + 1, kBytes);
        taken[t].push_back(block);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<std::uintptr_t> starts;
  for (int t = 0; t < kThreads; ++t) {
    for (unsigned char* block : taken[t]) {
      EXPECT_TRUE(std::all_of(block, block + kBytes, [t](unsigned char b) { return b == t + 1; }));
      starts.push_back(startOf(block));
    }
  }
  std::sort(starts.begin(), starts.end());
  for (std::size_t i = 1; i < starts.size(); ++i) ASSERT_GE(starts[i], starts[i - 1] + kBytes);
}

// The never-destroyed stores behind the engine's classes take their blocks
// from the source: a store's next block lies right after its last one, in
// the same region, where a heap block would lie anywhere.
TEST(BkBlockSourceTest, LastingCellStoresTakeTheirBlocksFromIt) {
  BkCellStore& store = BkCellStore::makeLasting(64, 4);
  std::vector<void*> cells;
  for (int i = 0; i < 8; ++i) cells.push_back(store.take());
  ASSERT_EQ(store.blockCount(), 2u);
  if (regionIndexOf(cells[4]) == regionIndexOf(cells[3])) {
    EXPECT_EQ(startOf(cells[4]), startOf(cells[3]) + 64);
  } else {
    // The first block filled its region: the next one starts a region.
    EXPECT_EQ(startOf(cells[4]) % BkBlockSource::kRegionBytes, 0u);
  }
  for (void* cell : cells) store.give(cell);
}

}  // namespace
}  // namespace brindlekit
