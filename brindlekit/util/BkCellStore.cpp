/*
 * Hands out cells from two sources: a linked list threaded through the returned cells, and a
 * pointer that moves up through the newest block. take tries the list first and calls addBlock
 * only when both are used up. The lasting_ flag decides where blocks come from and whether the
 * destructor frees them.
 */
#include "brindlekit/util/BkCellStore.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <mutex>
#include <new>

#include "brindlekit/util/BkBlockSource.h"

namespace brindlekit {

namespace {
// With a unit of 16, 20 bytes become 32. The maximum covers a size of 0, which would otherwise
// give cells without room for the free-list link.
std::size_t roundUpToCellAlignment(std::size_t bytes) {
  const std::size_t unit = BkCellStore::kCellAlignment;
  return std::max(unit, (bytes + unit - 1) / unit * unit);
}
}  // namespace

BkCellStore::BkCellStore(std::size_t cellSize, std::size_t cellsPerBlock)
    : cellSize_(roundUpToCellAlignment(cellSize)), cellsPerBlock_(std::max<std::size_t>(cellsPerBlock, 1)) {}

BkCellStore& BkCellStore::makeLasting(std::size_t cellSize, std::size_t cellsPerBlock) {
  static std::mutex mutex;
  static std::vector<BkCellStore*>* const stores = new std::vector<BkCellStore*>();
  auto* store = new BkCellStore(cellSize, cellsPerBlock);
  // Must be set before the first take, since addBlock chooses the block's origin by it.
  store->lasting_ = true;
  std::lock_guard<std::mutex> lock(mutex);
  stores->push_back(store);
  return *store;
}

BkCellStore::~BkCellStore() {
  if (lasting_) return;
  for (void* block : blocks_) {
    ASAN_UNPOISON_MEMORY_REGION(block, cellSize_ * cellsPerBlock_);
    ::operator delete(block, std::align_val_t{kBlockAlignment});
  }
}

void* BkCellStore::take() {
  if (free_) {
    FreeCell* cell = free_;
    // The link to the next free cell lies inside the poisoned cell, so the cell is unpoisoned
    // before it is read. give does the reverse and poisons only after writing the link.
    ASAN_UNPOISON_MEMORY_REGION(cell, cellSize_);
    free_ = cell->next;
    --freeCount_;
    return cell;
  }
  // Both pointers start as null, so the first take also lands here.
  if (unused_ == blockEnd_) addBlock();
  char* cell = unused_;
  unused_ += cellSize_;
  ASAN_UNPOISON_MEMORY_REGION(cell, cellSize_);
  return cell;
}

void BkCellStore::give(void* cell) noexcept {
  if (!cell) return;
  FreeCell* freed = static_cast<FreeCell*>(cell);
  freed->next = free_;
  free_ = freed;
  ++freeCount_;
  ASAN_POISON_MEMORY_REGION(cell, cellSize_);
}

void BkCellStore::addBlock() {
  const std::size_t bytes = cellSize_ * cellsPerBlock_;
  // Room in the list first, so a failure there cannot lose a block.
  if (blocks_.size() == blocks_.capacity()) blocks_.reserve(std::max<std::size_t>(8, 2 * blocks_.capacity()));
  void* block = lasting_ ? BkBlockSource::take(bytes) : ::operator new(bytes, std::align_val_t{kBlockAlignment});
  blocks_.push_back(block);
  unused_ = static_cast<char*>(block);
  blockEnd_ = unused_ + bytes;
  ASAN_POISON_MEMORY_REGION(block, bytes);
}

}  // namespace brindlekit
