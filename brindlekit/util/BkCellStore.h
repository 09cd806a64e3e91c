#pragma once
// Fixed-size cells carved from large blocks, for objects made by the
// thousand and walked every frame (the engine's points, rectangles, sprites
// and frames).
//
// Cells taken one after the other from a fresh block lie back to back, in
// rising address order, with no per-object header between them, so objects
// made together share cache lines. A given-back cell goes onto a free list
// and is the next one taken. Blocks are 64-byte aligned and are only freed
// with the store; a store that backs a class's operator new is therefore
// never destroyed (objects held by statics may be freed during exit).
//
// Not thread-safe: one store serves one thread (BkThreadCells gives each
// thread its own).
//
// Under AddressSanitizer every cell not handed out is poisoned, so a freed
// object is reported when it is used; a cell is unpoisoned when taken again.
#include <cstddef>
#include <vector>

namespace brindlekit {

class BkCellStore {
 public:
  static constexpr std::size_t kBlockAlignment = 64;
  static constexpr std::size_t kCellAlignment = alignof(std::max_align_t);

  // cellSize is rounded up to a multiple of kCellAlignment.
  BkCellStore(std::size_t cellSize, std::size_t cellsPerBlock);
  ~BkCellStore();
  BkCellStore(const BkCellStore&) = delete;
  BkCellStore& operator=(const BkCellStore&) = delete;

  // A store that lives as long as the program: never destroyed, and kept
  // reachable from a list of all such stores, so its blocks are no leak.
  // Its blocks come from BkBlockSource (huge-page regions), not the heap.
  // Safe to call from any thread.
  static BkCellStore& makeLasting(std::size_t cellSize, std::size_t cellsPerBlock);

  // An uninitialised cell of cellSize() bytes: the last one given back, else
  // the next unused one of the newest block (a new block when it is full).
  void* take();
  // Hands a cell taken from this store back; null is ignored.
  void give(void* cell) noexcept;

  std::size_t cellSize() const { return cellSize_; }
  std::size_t cellsPerBlock() const { return cellsPerBlock_; }
  std::size_t blockCount() const { return blocks_.size(); }
  // Cells given back and not yet taken again.
  std::size_t freeCount() const { return freeCount_; }

 private:
  struct FreeCell {
    FreeCell* next;
  };

  void addBlock();

  std::size_t cellSize_;
  std::size_t cellsPerBlock_;
  FreeCell* free_ = nullptr;
  std::size_t freeCount_ = 0;
  char* unused_ = nullptr;     // next never-taken cell of the newest block
  char* blockEnd_ = nullptr;   // end of the newest block's cells
  std::vector<void*> blocks_;
  // Made by makeLasting: blocks from BkBlockSource, never freed.
  bool lasting_ = false;
};

}  // namespace brindlekit
