#include "host/MixSightings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(MixSightingsTest, AMixIsDatedByItsSoonestSightingOrByTheRead) {
  host::MixSightings sightings;
  ASSERT_TRUE(sightings.push(1000, 5.0));
  ASSERT_TRUE(sightings.push(2000, 25.5));
  struct Case {
    int64_t clockNs;
    double readAtMs;
    double expected;
  };
  const Case cases[] = {
      {1000, 9.0, 5.0},    // seen 4 ms before the read
      {2000, 30.0, 25.5},  // the next mix
      {2000, 20.0, 20.0},  // the read came first: its own time
      {3000, 40.0, 40.0},  // a mix the watcher has not seen
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(sightings.seenAtMs(c.clockNs, c.readAtMs), c.expected) << c.clockNs;
  sightings.forget();
  EXPECT_DOUBLE_EQ(sightings.seenAtMs(1000, 9.0), 9.0);
}

TEST(MixSightingsTest, AFullRingDropsSightingsUntilTheyAreTakenAndKeepsTheNewest) {
  host::MixSightings sightings;
  int pushed = 0;
  for (int i = 1; i <= host::MixSightings::kRingSize + 5; ++i) pushed += sightings.push(i, i) ? 1 : 0;
  EXPECT_EQ(pushed, host::MixSightings::kRingSize);
  // Taking them frees the ring; the consumer remembers the newest ones.
  const int64_t newest = host::MixSightings::kRingSize;
  EXPECT_DOUBLE_EQ(sightings.seenAtMs(newest, 1e9), static_cast<double>(newest));
  EXPECT_DOUBLE_EQ(sightings.seenAtMs(newest - host::MixSightings::kRecent + 1, 1e9),
                   static_cast<double>(newest - host::MixSightings::kRecent + 1));
  EXPECT_DOUBLE_EQ(sightings.seenAtMs(newest - host::MixSightings::kRecent, 1e9), 1e9);
  EXPECT_DOUBLE_EQ(sightings.seenAtMs(newest + 1, 1e9), 1e9) << "dropped";
  EXPECT_TRUE(sightings.push(500, 3.0));
  EXPECT_DOUBLE_EQ(sightings.seenAtMs(500, 1e9), 3.0);
}

// A producer thread pushing while the consumer takes, never more than the
// consumer remembers ahead of it: every sighting comes by, in order and
// whole (its time is the one pushed with its clock).
TEST(MixSightingsTest, SightingsPassFromAProducerThreadWhole) {
  constexpr int64_t kCount = 20000;
  constexpr double kNever = 1e18;
  host::MixSightings sightings;
  std::atomic<int64_t> next{1};
  std::thread producer([&] {
    for (int64_t clock = 1; clock <= kCount; ++clock) {
      while (clock >= next.load(std::memory_order_acquire) + host::MixSightings::kRecent) std::this_thread::yield();
      ASSERT_TRUE(sightings.push(clock, static_cast<double>(clock) * 0.5));
    }
  });
  int64_t torn = 0;
  for (int64_t round = 0; next.load() <= kCount && round < 100000000; ++round) {
    const int64_t clock = next.load(std::memory_order_relaxed);
    const double at = sightings.seenAtMs(clock, kNever);
    if (at == kNever) {
      std::this_thread::yield();
      continue;
    }
    if (at != static_cast<double>(clock) * 0.5) ++torn;
    next.store(clock + 1, std::memory_order_release);
  }
  const bool done = next.load() == kCount + 1;
  // A consumer that gave up leaves the producer waiting: let it go.
  next.store(kCount + 1);
  producer.join();
  EXPECT_TRUE(done) << "the consumer never came by the last sighting";
  EXPECT_EQ(torn, 0);
}

}  // namespace
