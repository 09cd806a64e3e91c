/*
 * Exercises a store that hands out fixed-size cells cut from larger blocks: size rounding,
 * placement, reuse and growth. A take prefers cells that were given back, and a new block is added
 * only when the existing ones have no cell left; freeCount and blockCount make this visible. Tests
 * that take cells give them all back before their local store is destroyed.
 */
#include "brindlekit/util/BkCellStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace brindlekit {
namespace {

std::uintptr_t addressOf(const void* cell) { return reinterpret_cast<std::uintptr_t>(cell); }

TEST(BkCellStoreTest, RoundsTheCellSizeUpToTheCellAlignment) {
  struct Case {
    std::size_t asked;
    std::size_t cell;
  };
  // Sizes go up to the next multiple of 16: 40 becomes 48 and 49 becomes 64, while 16 and 48
  // already fit and stay.
  for (Case c : {Case{1, 16}, Case{16, 16}, Case{40, 48}, Case{48, 48}, Case{49, 64}}) {
    BkCellStore store(c.asked, 4);
    EXPECT_EQ(store.cellSize(), c.cell) << "asked for " << c.asked;
  }
}

TEST(BkCellStoreTest, CellsTakenInARowLieBackToBackFromAnAlignedBlock) {
  BkCellStore store(48, 8);
  std::vector<void*> cells;
  for (int i = 0; i < 8; ++i) cells.push_back(store.take());
  EXPECT_EQ(store.blockCount(), 1u);
  EXPECT_EQ(addressOf(cells[0]) % BkCellStore::kBlockAlignment, 0u);
  // 48 is already a multiple of 16, so neighbours are exactly 48 bytes apart with no gap between
  // them.
  for (size_t i = 1; i < cells.size(); ++i) {
    EXPECT_EQ(addressOf(cells[i]), addressOf(cells[i - 1]) + 48) << "cell " << i;
  }
  for (void* cell : cells) store.give(cell);
}

TEST(BkCellStoreTest, GivenCellsAreTakenAgainLastFirstBeforeAnyNewOne) {
  BkCellStore store(32, 4);
  std::vector<void*> cells;
  for (int i = 0; i < 4; ++i) cells.push_back(store.take());
  store.give(cells[1]);
  store.give(cells[3]);
  EXPECT_EQ(store.freeCount(), 2u);
  EXPECT_EQ(store.take(), cells[3]);
  EXPECT_EQ(store.take(), cells[1]);
  EXPECT_EQ(store.freeCount(), 0u);
  EXPECT_EQ(store.blockCount(), 1u);  // the full block was reused, not grown
  void* fresh = store.take();
  EXPECT_EQ(store.blockCount(), 2u);
  EXPECT_EQ(std::count(cells.begin(), cells.end(), fresh), 0);
  // Giving null changes nothing. The count stays 0 although the second block still has three
  // untouched cells, because freeCount covers only cells that were given back.
  store.give(nullptr);
  EXPECT_EQ(store.freeCount(), 0u);
  for (void* cell : cells) store.give(cell);
  store.give(fresh);
}

// Live cells across many blocks never overlap: each keeps the bytes written
// into it while all the others are written too, also after some were given
// back and taken again.
TEST(BkCellStoreTest, LiveCellsOfManyBlocksNeverShareBytes) {
  constexpr std::size_t kCellsPerBlock = 5;
  BkCellStore store(40, kCellsPerBlock);
  // The rounded size, 48 rather than the 40 asked for, so that the fill also covers the padding
  // and would reveal an overlap there.
  const std::size_t size = store.cellSize();
  std::vector<unsigned char*> cells;
  auto fill = [&](size_t i) { std::memset(cells[i], static_cast<int>(i & 0xff), size); };
  for (size_t i = 0; i < 23; ++i) {
    cells.push_back(static_cast<unsigned char*>(store.take()));
    fill(i);
  }
  // 23 cells at 5 a block fill four blocks and use 3 cells of a fifth.
  EXPECT_EQ(store.blockCount(), 5u);
  // Every third cell, 8 in all, goes back. Reuse runs last first, so an index can get a different
  // address than before, and each cell is filled again with its index.
  for (size_t i = 0; i < cells.size(); i += 3) store.give(cells[i]);
  for (size_t i = 0; i < cells.size(); i += 3) {
    cells[i] = static_cast<unsigned char*>(store.take());
    fill(i);
  }
  // The 8 takes were served by the 8 returned cells, so no block was added.
  EXPECT_EQ(store.blockCount(), 5u);
  std::set<unsigned char*> distinct(cells.begin(), cells.end());
  EXPECT_EQ(distinct.size(), cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(addressOf(cells[i]) % BkCellStore::kCellAlignment, 0u);
    for (size_t b = 0; b < size; ++b) ASSERT_EQ(cells[i][b], i & 0xff) << "cell " << i << " byte " << b;
  }
  for (unsigned char* cell : cells) store.give(cell);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(BkCellStoreTest, CellsNotHandedOutArePoisoned) {
  BkCellStore store(48, 4);
  void* first = store.take();
  void* second = store.take();
  // __asan_region_is_poisoned returns the first poisoned address, or null when the whole range may
  // be used.
  EXPECT_EQ(__asan_region_is_poisoned(first, 48), nullptr);
  EXPECT_NE(__asan_address_is_poisoned(static_cast<char*>(second) + 48), 0);  // not yet taken
  store.give(first);
  EXPECT_NE(__asan_address_is_poisoned(first), 0);
  // Offset 47 is the cell's last byte, so together with the first byte this shows the poison
  // reaches both ends.
  EXPECT_NE(__asan_address_is_poisoned(static_cast<char*>(first) + 47), 0);
  EXPECT_EQ(store.take(), first);
  EXPECT_EQ(__asan_region_is_poisoned(first, 48), nullptr);
  store.give(first);
  store.give(second);
}
#endif

}  // namespace
}  // namespace brindlekit
