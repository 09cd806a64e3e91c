// The shared number vector: storage kept when shrinking, zeros wherever it
// grows by itself, and the caller's numbers where it grows for the caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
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

// The vector against a std::vector doing the same, through a long mixed run
// of growth, shrinking, removal and copies: every number survives every
// move of the storage, and every growth without numbers pads with zeros.
TEST(VectorTest, KeepsEveryNumberThroughEveryMoveOfItsStorage) {
  FloatVector v;
  std::vector<double> model;
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  for (int step = 0; step < 600; ++step) {
    const double value = step + 0.5;
    const uint32_t n = next(40);
    switch (next(8)) {
      case 0: {
        double* at = v.extend(n);
        for (uint32_t i = 0; i < n; ++i) at[i] = value + i;
        for (uint32_t i = 0; i < n; ++i) model.push_back(value + i);
        break;
      }
      case 1:
        v.push(value);
        model.push_back(value);
        break;
      case 2:
        v.set(model.size() + n, value);
        model.resize(model.size() + n + 1, 0);
        model.back() = value;
        break;
      case 3:
        v.setLength(n);
        model.resize(n, 0);
        break;
      case 4: {
        const std::size_t start = model.empty() ? 0 : next(static_cast<uint32_t>(model.size()));
        v.splice(start, n);
        model.erase(model.begin() + start, model.begin() + std::min(model.size(), start + n));
        break;
      }
      case 5:
        v.reserve(v.capacity() + n);
        break;
      case 6:
        v = FloatVector(v);
        break;
      default:
        v.setLength(model.size() + n);
        model.resize(model.size() + n, 0);
        break;
    }
    ASSERT_EQ(v.items(), model) << "step " << step;
    ASSERT_GE(v.capacity(), v.length()) << "step " << step;
  }
}

// An append into room the vector already has, while snapshots read it in
// place, still hands them the numbers first, and a list filled within its
// range keeps that range through the hand-over.
TEST(VectorTest, AppendsIntoRoomStillHandSnapshotsTheirNumbers) {
  struct Case {
    std::string name;
    std::function<void(FloatVector&)> append;
    bool rangeKnown;
  };
  const std::vector<Case> cases = {
      {"extended",
       [](FloatVector& v) {
         double* at = v.extend(2);
         at[0] = at[1] = 9;
       },
       false},
      {"extended within its range",
       [](FloatVector& v) {
         double* at = v.extendWithin(2, 2, 3);
         at[0] = 2;
         at[1] = 3;
       },
       true},
  };
  for (const Case& c : cases) {
    FloatVector v;
    v.reserve(64);
    double* at = v.extendWithin(4, 1, 4);
    for (int i = 0; i < 4; ++i) at[i] = i + 1;
    const double* storage = std::as_const(v).data();
    Snapshot s;
    s.take(v);
    c.append(v);
    EXPECT_EQ(std::as_const(v).data(), storage) << c.name << ": the append fits";
    EXPECT_FALSE(s.readsInPlace()) << c.name;
    EXPECT_EQ(std::vector<double>(s.data(), s.data() + s.length()), (std::vector<double>{1, 2, 3, 4})) << c.name;
    float low = 0, high = 0;
    EXPECT_EQ(v.knownRange(low, high), c.rangeKnown) << c.name;
  }
}

// The range a list filled through extendWithin knows, step by step: exact,
// a zero bound as +0, unknown after a NaN, an inconsistent or empty append
// or any other change, and known again once emptied and refilled.
TEST(VectorTest, KnownRangeFollowsEveryAppend) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Appends four numbers whose smallest and largest are low and high.
  auto within = [](float low, float high) {
    return [low, high](FloatVector& v) {
      double* at = v.extendWithin(4, low, high);
      at[0] = at[2] = low;
      at[1] = at[3] = high;
    };
  };
  struct Case {
    std::string name;
    std::vector<std::function<void(FloatVector&)>> steps;
    bool known;
    float low, high;
  };
  const std::vector<Case> cases = {
      {"within the range it knows", {within(0.25f, 1), within(0.5f, 0.75f), within(0.25f, 1)}, true, 0.25f, 1},
      {"widened both ways", {within(0.5f, 0.75f), within(0.25f, 0.5f), within(0.6f, 2)}, true, 0.25f, 2},
      {"negative zero inside a zero bound", {within(0, 1), within(-0.0f, 0.5f)}, true, 0, 1},
      {"negative zero widening", {within(0.5f, 1), within(-0.0f, -0.0f)}, true, 0, 1},
      {"negative zero first", {within(-0.0f, -0.0f), within(-0.0f, 0)}, true, 0, 0},
      {"a NaN, then numbers within", {within(0, 1), within(nan, nan), within(0.5f, 0.5f)}, false, 0, 0},
      {"low above high", {within(0, 1), within(0.75f, 0.25f)}, false, 0, 0},
      {"an empty append", {within(0, 1), [](FloatVector& v) { v.extendWithin(0, 0.5f, 0.5f); }}, false, 0, 0},
      {"pushed after", {within(0, 1), [](FloatVector& v) { v.push(0.5); }, within(0.5f, 0.5f)}, false, 0, 0},
      {"emptied and refilled",
       {within(0, 1), within(nan, nan), [](FloatVector& v) { v.setLength(0); }, within(2, 3), within(2.5f, 2.5f)},
       true,
       2,
       3},
  };
  for (const Case& c : cases) {
    FloatVector v;
    v.reserve(64);
    for (const auto& step : c.steps) step(v);
    float low = 0, high = 0;
    ASSERT_EQ(v.knownRange(low, high), c.known) << c.name;
    if (!c.known) continue;
    EXPECT_EQ(std::bit_cast<uint32_t>(low), std::bit_cast<uint32_t>(c.low)) << c.name;
    EXPECT_EQ(std::bit_cast<uint32_t>(high), std::bit_cast<uint32_t>(c.high)) << c.name;
  }
}

}  // namespace
