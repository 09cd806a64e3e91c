#pragma once
// Sets the point store up so that the next points made come from a new
// block, one after the other: it holds every given-back cell and the rest of
// the newest block until it goes. Clear the point pool before, so the points
// made next are new ones.
#include <vector>

#include "brindlekit/math/BkPoint.h"
#include "brindlekit/util/BkCellStore.h"

namespace brindlekit::testing {

class FreshPointCells {
 public:
  FreshPointCells() : store_(BkPoint::get_cells()) {
    while (store_.freeCount() > 0) held_.push_back(store_.take());
    const std::size_t blocks = store_.blockCount();
    void* cell = nullptr;
    do {
      cell = store_.take();
      held_.push_back(cell);
    } while (store_.blockCount() == blocks);
    // The new block's first cell is the next one taken, its others follow.
    held_.pop_back();
    store_.give(cell);
  }
  ~FreshPointCells() {
    for (void* cell : held_) store_.give(cell);
  }
  FreshPointCells(const FreshPointCells&) = delete;
  FreshPointCells& operator=(const FreshPointCells&) = delete;

 private:
  BkCellStore& store_;
  std::vector<void*> held_;
};

}  // namespace brindlekit::testing
