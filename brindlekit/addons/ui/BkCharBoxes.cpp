#include "brindlekit/addons/ui/BkCharBoxes.h"

#include <algorithm>

namespace brindlekit {

void BkCharBoxes::clear() {
  unmeasuredFrom_ = kAllMeasured;
  shiftFrom_ = shiftTo_ = 0;
  boxes_.clear();
  gapStart_ = gapLength_ = 0;
}

void BkCharBoxes::assignEmpty(std::size_t count) {
  unmeasuredFrom_ = kAllMeasured;
  shiftFrom_ = shiftTo_ = 0;
  boxes_.assign(count, display::Rectangle());
  gapStart_ = count;
  gapLength_ = 0;
}

void BkCharBoxes::push_back(const display::Rectangle& box) {
  replace(size(), 0, 1);
  unchecked(size() - 1) = box;
}

void BkCharBoxes::replace(std::size_t first, std::size_t oldCount, std::size_t newCount) {
  first = std::min(first, size());
  oldCount = std::min(oldCount, size() - first);
  // A waiting move over replaced boxes is taken up to them; after them it moves along.
  if (first < shiftTo_ && first + oldCount > shiftFrom_) settleThrough(std::min(first + oldCount, shiftTo_));
  if (shiftFrom_ < shiftTo_ && first + oldCount <= shiftFrom_) {
    shiftFrom_ = shiftFrom_ - oldCount + newCount;
    shiftTo_ = shiftTo_ - oldCount + newCount;
  }
  moveGapTo(first + oldCount);
  // The old boxes join the gap; the new ones come out of it.
  gapStart_ -= oldCount;
  gapLength_ += oldCount;
  if (gapLength_ < newCount) widenGap(newCount);
  std::fill_n(boxes_.begin() + static_cast<std::ptrdiff_t>(gapStart_), newCount, display::Rectangle());
  gapStart_ += newCount;
  gapLength_ -= newCount;
}

void BkCharBoxes::moveRange(std::size_t first, std::size_t last, double dx, double dy) {
  last = std::min(last, size());
  first = std::min(first, last);
  if (dy == 0 && first < last) {
    // Sideways: waits, joined with the move waiting when both end at one place.
    if (shiftFrom_ < shiftTo_ && shiftTo_ != last) settleAll();
    if (shiftFrom_ >= shiftTo_) {
      shiftFrom_ = first;
      shiftTo_ = last;
      shiftDx_ = dx;
      return;
    }
    // Those between the two starts move now; the rest waits for both moves.
    if (first > shiftFrom_) settleThrough(first);
    for (std::size_t index = first; index < shiftFrom_; ++index) boxes_[slot(index)].x += dx;
    shiftDx_ += dx;
    return;
  }
  if (first < shiftTo_ && last > shiftFrom_) settleAll();
  for (std::size_t index = first; index < last; ++index) {
    display::Rectangle& box = boxes_[slot(index)];
    box.x += dx;
    box.y += dy;
  }
}

void BkCharBoxes::settleThrough(std::size_t end) const {
  end = std::min(end, shiftTo_);
  for (std::size_t index = shiftFrom_; index < end; ++index) boxes_[slot(index)].x += shiftDx_;
  shiftFrom_ = std::max(shiftFrom_, end);
  if (shiftFrom_ >= shiftTo_) shiftFrom_ = shiftTo_ = 0;
}

void BkCharBoxes::moveGapTo(std::size_t index) {
  const auto data = boxes_.begin();
  const auto at = static_cast<std::ptrdiff_t>(index);
  const auto start = static_cast<std::ptrdiff_t>(gapStart_);
  const auto length = static_cast<std::ptrdiff_t>(gapLength_);
  if (index < gapStart_) {
    // The boxes between the place and the gap go to the gap's far end.
    std::move_backward(data + at, data + start, data + start + length);
  } else if (index > gapStart_) {
    std::move(data + start + length, data + at + length, data + start);
  }
  gapStart_ = index;
}

void BkCharBoxes::widenGap(std::size_t atLeast) {
  // Grows by a share of the text, so a long run of typing widens it rarely.
  const std::size_t added = std::max(atLeast - gapLength_, boxes_.size() / 8 + 64);
  boxes_.insert(boxes_.begin() + static_cast<std::ptrdiff_t>(gapStart_ + gapLength_), added, display::Rectangle());
  gapLength_ += added;
}

}  // namespace brindlekit
