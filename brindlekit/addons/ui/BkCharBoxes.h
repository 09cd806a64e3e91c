#pragma once
// The boxes of a text field's characters, one per character, stored with a
// gap where the last edit was: the boxes after an edit stay where they are
// in memory, so typing at one place moves none of a long text's boxes (only
// an edit somewhere else moves those between the two places).
//
// A move sideways of the boxes up to a place (the rest of a line after an
// edit) waits too: read, a box takes the move first, so typing in a long
// line moves the boxes between two keys' places, not all after them.
//
// The boxes from some character on may be left unmeasured (lines after the
// ones a field shows, wrapped only when something asks): reading one of them
// first has the field's measurer measure them.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <ranges>
#include <vector>

#include "display/geom/Rectangle.h"

namespace brindlekit {

class BkCharBoxes {
 public:
  static constexpr std::size_t kAllMeasured = std::numeric_limits<std::size_t>::max();
  // Measures the boxes left unmeasured, then calls measuredAll().
  class Measurer {
   public:
    virtual ~Measurer() = default;
    virtual void measureRest() = 0;
  };

  std::size_t size() const { return boxes_.size() - gapLength_; }
  bool empty() const { return size() == 0; }
  display::Rectangle& operator[](std::size_t index) {
    if (index >= unmeasuredFrom_) measureAll();
    return settled(index);
  }
  const display::Rectangle& operator[](std::size_t index) const {
    if (index >= unmeasuredFrom_) measureAll();
    return settled(index);
  }
  // Copies, read without settling a move that waits.
  display::Rectangle front() const { return at(0); }
  display::Rectangle back() const { return at(size() - 1); }
  display::Rectangle at(std::size_t index) const {
    if (index >= unmeasuredFrom_) measureAll();
    display::Rectangle box = boxes_[slot(index)];
    if (index >= shiftFrom_ && index < shiftTo_) box.x += shiftDx_;
    return box;
  }
  // A box as it is, measured or not: for the measuring itself.
  display::Rectangle& unchecked(std::size_t index) { return settled(index); }

  // The boxes from `index` on are not measured; `measurer` measures them
  // when one is read. Kept while boxes are replaced before them (the index
  // moving with the edit, as the caller says again).
  void leaveUnmeasuredFrom(std::size_t index, Measurer& measurer) {
    unmeasuredFrom_ = index;
    measurer_ = &measurer;
  }
  void measuredAll() { unmeasuredFrom_ = kAllMeasured; }
  std::size_t unmeasuredFrom() const { return unmeasuredFrom_; }
  // Has every box measured (a read of the lines they are on needs them all).
  void measureAll() const {
    if (unmeasuredFrom_ != kAllMeasured) measurer_->measureRest();
  }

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
    const auto found = std::ranges::partition_point(indexes, [&](std::size_t index) { return before(at(index)); });
    return start + static_cast<std::size_t>(found - indexes.begin());
  }

 private:
  std::size_t slot(std::size_t index) const { return index < gapStart_ ? index : index + gapLength_; }
  // Box `index`, having taken the move waiting for it (and those before it in the move).
  display::Rectangle& settled(std::size_t index) const {
    if (index >= shiftFrom_ && index < shiftTo_) settleThrough(index + 1);
    return boxes_[slot(index)];
  }
  // The waiting move taken by the boxes before `end`.
  void settleThrough(std::size_t end) const;
  void settleAll() const { settleThrough(shiftTo_); }
  void moveGapTo(std::size_t index);
  void widenGap(std::size_t atLeast);

  // Mutable: a read settles a waiting move, which changes no box's value.
  mutable std::vector<display::Rectangle> boxes_;
  // Boxes shiftFrom_ … shiftTo_ − 1 are still to be moved shiftDx_ sideways.
  mutable std::size_t shiftFrom_ = 0, shiftTo_ = 0;
  double shiftDx_ = 0;
  std::size_t gapStart_ = 0;
  std::size_t gapLength_ = 0;
  std::size_t unmeasuredFrom_ = kAllMeasured;
  Measurer* measurer_ = nullptr;
};

}  // namespace brindlekit
