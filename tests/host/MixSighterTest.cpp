#include "host/MixSighter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A device read by hand: each read takes the next of `clocks` (a negative
// one fails) and moves the time on by a millisecond.
struct ScriptedDevice : host::MixSighter::Device {
  std::vector<int64_t> clocks;
  size_t read = 0;
  double now = 0;

  bool clockNs(int64_t& out) override {
    const int64_t clock = clocks.at(read++);
    now += 1;
    if (clock < 0) return false;
    out = clock;
    return true;
  }
  double nowMs() override { return now + 0.25; }
};

TEST(MixSighterTest, OnlyAMoveOfTheClockIsHandedOnDatedAfterItsRead) {
  ScriptedDevice device;
  device.clocks = {100, 100, 123, 123, -1, 146, 169, 169};
  host::MixSightings sightings;
  int64_t last = 0;
  bool seen = false;
  std::vector<bool> pushed;
  for (size_t i = 0; i < device.clocks.size(); ++i) pushed.push_back(host::MixSighter::readOnce(device, sightings, last, seen));
  // The first value was reached at an unknown time; a failed read changes
  // nothing.
  const std::vector<bool> expected = {false, false, true, false, false, true, true, false};
  EXPECT_EQ(pushed, expected);
  EXPECT_DOUBLE_EQ(sightings.seenAtMs(100, 1e9), 1e9);
  EXPECT_DOUBLE_EQ(sightings.seenAtMs(123, 1e9), 3.25);
  EXPECT_DOUBLE_EQ(sightings.seenAtMs(146, 1e9), 6.25);
  EXPECT_DOUBLE_EQ(sightings.seenAtMs(169, 1e9), 7.25);
}

// A device whose clock moves on every read, counting the reads.
struct CountingDevice : host::MixSighter::Device {
  std::atomic<int64_t> reads{0};
  bool clockNs(int64_t& out) override {
    out = 1000 * (reads.fetch_add(1) + 1);
    return true;
  }
  double nowMs() override { return static_cast<double>(reads.load()); }
};

// Spins (by count, not by time) until `done`.
template <class Done>
bool waitFor(Done done) {
  for (int i = 0; i < 2000000 && !done(); ++i) std::this_thread::yield();
  return done();
}

TEST(MixSighterTest, TheThreadStopsJoinedBeforeItsDeviceGoesAndStartsAgain) {
  host::MixSightings sightings;
  host::MixSighter sighter;
  EXPECT_FALSE(sighter.running());
  auto device = std::make_unique<CountingDevice>();
  sighter.start(*device, sightings);
  sighter.start(*device, sightings);  // running already: no second thread
  EXPECT_TRUE(sighter.running());
  ASSERT_TRUE(waitFor([&] { return device->reads.load() >= 5; }));
  sighter.stop();
  EXPECT_FALSE(sighter.running());
  const int64_t reads = device->reads.load();
  // The second read's clock moved: it was handed on.
  EXPECT_LT(sightings.seenAtMs(2000, 1e9), 1e9);
  // Joined: nothing reads the device any more, so it may go (a read after
  // this would touch freed memory).
  for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  EXPECT_EQ(device->reads.load(), reads);
  device.reset();
  auto again = std::make_unique<CountingDevice>();
  sighter.start(*again, sightings);
  ASSERT_TRUE(waitFor([&] { return again->reads.load() >= 3; }));
  sighter.stop();
  sighter.stop();  // stopped already: nothing to join
  EXPECT_FALSE(sighter.running());
}

}  // namespace
