#pragma once
// The boxes of a text field's characters, one per character, stored with a
// gap where the last edit was: the boxes after an edit stay where they are
// in memory, so typing at one place moves none of a long text's boxes (only
// an edit somewhere else moves those between the two places).
#include <algorithm>
#include <cstddef>
#include <ranges>
#include <vector>

#include "display/geom/Rectangle.h"

namespace brindlekit {

class BkCharBoxes {
 public:
  std::size_t size() const { return boxes_.size() - gapLength_; }
  bool empty() const { return size() == 0; }
  display::Rectangle& operator[](std::size_t index) { return boxes_[slot(index)]; }
  const display::Rectangle& operator[](std::size_t index) const { return boxes_[slot(index)]; }
  const display::Rectangle& front() const { return (*this)[0]; }
  const display::Rectangle& back() const { return (*this)[size() - 1]; }

  void clear();
  // `count` boxes, all empty.
  void assignEmpty(std::size_t count);
  void push_back(const display::Rectangle& box);
  // Boxes first … first + oldCount − 1 become newCount empty ones (counts
  // past the end are cut to it).
  void replace(std::size_t first, std::size_t oldCount, std::size_t newCount);
  // Moves the boxes from `first` on by (dx, dy).
  void moveFrom(std::size_t first, double dx, double dy) { moveRange(first, size(), dx, dy); }
  // Moves the boxes first … last − 1 by (dx, dy).
  void moveRange(std::size_t first, std::size_t last, double dx, double dy);
  // The first index whose box `before` is false for, boxes from `from` on
  // being true for a while and then false.
  template <class Before>
  std::size_t partitionPoint(std::size_t from, Before before) const {
    const std::size_t start = std::min(from, size());
    const auto indexes = std::views::iota(start, size());
    const auto found =
        std::ranges::partition_point(indexes, [&](std::size_t index) { return before((*this)[index]); });
    return start + static_cast<std::size_t>(found - indexes.begin());
  }

 private:
  std::size_t slot(std::size_t index) const { return index < gapStart_ ? index : index + gapLength_; }
  void moveGapTo(std::size_t index);
  void widenGap(std::size_t atLeast);

  std::vector<display::Rectangle> boxes_;
  std::size_t gapStart_ = 0;
  std::size_t gapLength_ = 0;
};

}  // namespace brindlekit
