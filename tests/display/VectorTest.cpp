// The shared number vector: storage kept when shrinking, zeros wherever it
// grows by itself, and the caller's numbers where it grows for the caller.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "display/Vector.h"

namespace {

using display::FloatVector;
using Snapshot = display::VectorSnapshot<double>;

TEST(VectorTest, GrowingPadsWithZerosEvenOverStorageThatHeldNumbers) {
  FloatVector v;
  double* written = v.extend(6);
  for (int i = 0; i < 6; ++i) written[i] = 7 + i;
  EXPECT_EQ(v.items(), (std::vector<double>{7, 8, 9, 10, 11, 12}));

  // Emptied: the storage still holds 7 … 12, but nothing shows through.
  v.setLength(0);
  v.setLength(3);
  EXPECT_EQ(v.items(), (std::vector<double>{0, 0, 0}));
  v.set(5, 1);
  EXPECT_EQ(v.items(), (std::vector<double>{0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(v.get(9), 0);

  double* more = v.extend(2);
  more[0] = 4;
  more[1] = 5;
  EXPECT_EQ(v.items(), (std::vector<double>{0, 0, 0, 0, 0, 1, 4, 5}));
  EXPECT_EQ(FloatVector(3).items(), (std::vector<double>{0, 0, 0}));
}


// Every way of changing a vector, each after two snapshots were taken: both
// keep the numbers as they were, the vector shows the change.
TEST(VectorTest, SnapshotsKeepTheNumbersTheyTookThroughEveryChange) {
  struct Case {
    std::string name;
    std::function<void(FloatVector&)> change;
    std::vector<double> after;
  };
  const std::vector<Case> cases = {
      {"emptied", [](FloatVector& v) { v.setLength(0); }, {}},
      {"emptied and refilled",
       [](FloatVector& v) {
         v.setLength(0);
         double* at = v.extend(3);
         at[0] = at[1] = at[2] = -1;
       },
       {-1, -1, -1}},
      {"shortened", [](FloatVector& v) { v.setLength(2); }, {1, 2}},
      {"lengthened", [](FloatVector& v) { v.setLength(6); }, {1, 2, 3, 4, 0, 0}},
      {"pushed", [](FloatVector& v) { v.push(9); }, {1, 2, 3, 4, 9}},
      {"set inside", [](FloatVector& v) { v.set(1, 9); }, {1, 9, 3, 4}},
      {"set past the end", [](FloatVector& v) { v.set(5, 9); }, {1, 2, 3, 4, 0, 9}},
      {"spliced", [](FloatVector& v) { v.splice(1, 2); }, {1, 4}},
      {"extended", [](FloatVector& v) { v.extend(1)[0] = 9; }, {1, 2, 3, 4, 9}},
      {"reserved far ahead", [](FloatVector& v) { v.reserve(4096); }, {1, 2, 3, 4}},
      {"written through an element", [](FloatVector& v) { v[2] = 9; }, {1, 2, 9, 4}},
      {"written through its storage", [](FloatVector& v) { v.data()[0] = 9; }, {9, 2, 3, 4}},
      {"assigned", [](FloatVector& v) { v = FloatVector{5, 6}; }, {5, 6}},
  };
  const std::vector<double> before = {1, 2, 3, 4};
  for (const Case& c : cases) {
    FloatVector v{1, 2, 3, 4};
    Snapshot first, second;
    first.take(v);
    second.take(v);
    EXPECT_EQ(first.data(), std::as_const(v).data()) << c.name << ": nothing is copied before a change";
    c.change(v);
    for (const Snapshot* s : {&first, &second}) {
      EXPECT_EQ(std::vector<double>(s->data(), s->data() + s->length()), before) << c.name;
      EXPECT_FALSE(s->readsInPlace()) << c.name;
    }
    EXPECT_EQ(v.items(), c.after) << c.name;
  }
}

TEST(VectorTest, SnapshotsFollowTheirMovesAndOutliveTheirVector) {
  auto v = rt::make<FloatVector>(std::initializer_list<double>{1, 2});
  // Snapshots in growing storage move; each must still be handed the numbers.
  std::vector<Snapshot> snapshots;
  for (int i = 0; i < 5; ++i) {
    snapshots.emplace_back();
    snapshots.back().take(*v);
  }
  Snapshot released;
  released.take(*v);
  released.release();
  v->set(0, 7);
  for (const Snapshot& s : snapshots) EXPECT_EQ(std::vector<double>(s.data(), s.data() + s.length()), (std::vector<double>{1, 2}));
  EXPECT_TRUE(released.empty());

  Snapshot last;
  last.take(*v);
  v = nullptr;  // the vector goes first
  EXPECT_EQ(std::vector<double>(last.data(), last.data() + last.length()), (std::vector<double>{7, 2}));
}

// A list filled, read through a snapshot, emptied and refilled, frame after
// frame: the snapshot keeps its numbers, the list keeps its room and writes
// into the same storage every frame.
TEST(VectorTest, EmptyingUnderASnapshotKeepsTheVectorsStorage) {
  FloatVector v;
  v.reserve(64);
  const double* storage = std::as_const(v).data();
  Snapshot s;
  for (int frame = 0; frame < 4; ++frame) {
    double* at = v.extend(40);
    EXPECT_EQ(at, storage) << frame;
    for (int i = 0; i < 40; ++i) at[i] = frame * 100 + i;
    s.take(v);
    v.setLength(0);  // emptied for the next frame while the snapshot still reads it
    EXPECT_GE(v.capacity(), 64u) << frame;
    ASSERT_EQ(s.length(), 40u);
    EXPECT_EQ(s[0], frame * 100) << frame;
    EXPECT_EQ(s[39], frame * 100 + 39) << frame;
    s.release();
  }
}

}  // namespace
