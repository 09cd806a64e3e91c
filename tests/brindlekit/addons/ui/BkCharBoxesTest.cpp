// Character boxes kept around a gap read, edit and move as a plain list of
// boxes would, wherever the edits fall.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "brindlekit/addons/ui/BkCharBoxes.h"

namespace brindlekit::test {
namespace {

// Checks the boxes against a vector that gets the same edits through plain erases, inserts and
// loops. The random tests use fixed seeds, so a failure comes back at the same step. Position and
// width are compared, height is not. An assertion that fails in this helper leaves the helper
// only, and the calling loop goes on.
void expectSame(const BkCharBoxes& boxes, const std::vector<display::Rectangle>& list, int step) {
  ASSERT_EQ(boxes.size(), list.size()) << "after step " << step;
  for (size_t i = 0; i < list.size(); ++i) {
    ASSERT_TRUE(boxes[i].x == list[i].x && boxes[i].y == list[i].y && boxes[i].width == list[i].width)
        << "box " << i << " after step " << step;
  }
}

TEST(BkCharBoxesTest, EditsAndMovesGiveWhatAPlainListGives) {
  BkCharBoxes boxes;
  std::vector<display::Rectangle> list;
  std::mt19937 random(7);
  // An empty list would otherwise mean a remainder by zero.
  auto below = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
  // Grows with each box made, so no two boxes start out alike and one in the wrong place shows.
  double next = 1;
  for (int step = 0; step < 3000; ++step) {
    // Of eight kinds, 0 to 4 edit, 5 and 6 move, and 7 appends or, one time in fifty, clears.
    const uint32_t kind = random() % 8;
    if (kind < 5) {
      // An edit: mostly at the last one's place (typing), sometimes anywhere, some past the end.
      const size_t first = below(list.size() + 3);
      const size_t oldCount = below(4);
      // Kind 0 inserts up to 299 boxes at once, so the list also grows by large steps.
      const size_t newCount = below(kind == 0 ? 300 : 4);
      boxes.replace(first, oldCount, newCount);
      // The edit is cut to what exists: with 10 boxes, first 12 and oldCount 3 give at 10 and gone
      // 0, a plain append.
      const size_t at = std::min(first, list.size());
      const size_t gone = std::min(oldCount, list.size() - at);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(at), list.begin() + static_cast<std::ptrdiff_t>(at + gone));
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), newCount, display::Rectangle());
      for (size_t i = at; i < at + newCount; ++i) {
        boxes[i] = list[i] = display::Rectangle(next, next * 2, next * 3, 1);
        next += 1;
      }
    } else if (kind < 7) {
      // Can be one past the end or just beyond it, where a move must change nothing.
      const size_t first = below(list.size() + 2);
      boxes.moveFrom(first, 0.5, -2);
      for (size_t i = first; i < list.size(); ++i) {
        list[i].x += 0.5;
        list[i].y -= 2;
      }
    } else if (random() % 50 == 0) {
      boxes.clear();
      list.clear();
    } else {
      const display::Rectangle box(next, 0, 2, 1);
      next += 1;
      boxes.push_back(box);
      list.push_back(box);
    }
    expectSame(boxes, list, step);
  }
}

TEST(BkCharBoxesTest, ASearchFindsTheFirstBoxPastAPlaceAcrossTheGap) {
  BkCharBoxes boxes;
  boxes.assignEmpty(10);
  for (size_t i = 0; i < 10; ++i) boxes[i] = display::Rectangle(static_cast<double>(i) * 10, 0, 10, 5);
  boxes.replace(4, 1, 1);  // the gap now sits after box 4
  // Puts back the value the box had, since the search needs the right edges in ascending order.
  boxes[4] = display::Rectangle(40, 0, 10, 5);
  for (double place : {0.0, 35.0, 45.0, 50.0, 95.0, 200.0}) {
    // Box i ends at 10 * (i + 1). For 45 the boxes 0 to 3 end in time and the answer is 4; for 50
    // box 4 counts too and it is 5; for 200 it is 10, the size.
    const size_t found = boxes.partitionPoint(0, [&](const display::Rectangle& r) { return r.x + r.width <= place; });
    size_t want = 0;
    while (want < boxes.size() && boxes[want].x + boxes[want].width <= place) ++want;
    EXPECT_EQ(found, want) << place;
  }
  EXPECT_EQ(boxes.front().x, 0);
  EXPECT_EQ(boxes.back().x, 90);
}

TEST(BkCharBoxesTest, SidewaysMovesThatWaitGiveWhatAPlainListGives) {
  // Typing in a line: edits near one another, each moving the rest of the
  // line (to a few places where lines end) sideways; read now and then, a
  // box at a time, in copies or in place.
  BkCharBoxes boxes;
  std::vector<display::Rectangle> list;
  std::mt19937 random(11);
  auto below = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
  boxes.assignEmpty(400);
  list.assign(400, display::Rectangle());
  for (size_t i = 0; i < list.size(); ++i) boxes[i] = list[i] = display::Rectangle(static_cast<double>(i), 0, 1, 1);
  size_t place = 200;
  for (int step = 0; step < 4000; ++step) {
    const uint32_t kind = random() % 10;
    if (kind < 4) {
      // Three edits in four fall within two places of the last one; the minimum is needed because
      // the list may have shrunk since.
      place = std::min(list.size(), random() % 4 == 0 ? below(list.size() + 1) : place + below(3));
      const size_t oldCount = below(2);
      const size_t newCount = below(3);
      boxes.replace(place, oldCount, newCount);
      const size_t gone = std::min(oldCount, list.size() - place);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(place),
                 list.begin() + static_cast<std::ptrdiff_t>(place + gone));
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(place), newCount, display::Rectangle());
      // Quarters here and halves in the moves are exact in a double, so the comparisons can use ==
      // in whatever order the moves are added up.
      for (size_t i = place; i < place + newCount; ++i) boxes[i] = list[i] = display::Rectangle(0.25 * static_cast<double>(step), 0, 1, 1);
    } else if (kind < 8) {
      // The rest of the line: to the end, or to one of two places lines end.
      const size_t ends[] = {list.size(), list.size() * 3 / 4, list.size() / 2};
      const size_t last = ends[below(3)];
      const size_t first = random() % 3 == 0 ? below(list.size() + 1) : place;
      // Runs from -2 to 2 in halves, zero included. The cast to int comes before the subtraction
      // because an unsigned value would wrap below 4.
      const double dx = 0.5 * static_cast<double>(static_cast<int>(below(9)) - 4);
      const double dy = random() % 8 == 0 ? 1.0 : 0.0;
      boxes.moveRange(first, last, dx, dy);
      // first can lie past last, as with place 300 and an end at 200; then nothing may move.
      for (size_t i = first; i < std::min(last, list.size()); ++i) {
        list[i].x += dx;
        list[i].y += dy;
      }
    } else if (kind == 8 && !list.empty()) {
      const size_t i = below(list.size());
      ASSERT_EQ(boxes.at(i).x, list[i].x) << "copy of box " << i << " at step " << step;
      ASSERT_EQ(boxes.back().x, list.back().x) << "step " << step;
    } else if (!list.empty()) {
      const size_t i = below(list.size());
      ASSERT_EQ(boxes[i].x, list[i].x) << "box " << i << " at step " << step;
    }
    // A full comparison reads every box, so it is kept rare to let moves pile up in between.
    if (step % 97 == 96) expectSame(boxes, list, step);
  }
  expectSame(boxes, list, 4000);
}

}  // namespace
}  // namespace brindlekit::test
