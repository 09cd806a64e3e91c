#include "host/LagEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Sightings every 23 ms for `count` steps of a device whose lag follows
// `12 + slope * t`, each seen late by up to 8 ms, and one step in ten
// seen on time.
struct Sightings {
  std::vector<double> at;
  std::vector<double> lag;
};

Sightings sightingsOf(double slope, int count) {
  std::mt19937 random(5);
  Sightings sightings;
  for (int k = 0; k < count; ++k) {
    const double atMs = 1000 + 23.0 * k;
    const double late = k % 10 == 3 ? 0 : std::uniform_real_distribution<double>(0.5, 8)(random);
    sightings.at.push_back(atMs);
    sightings.lag.push_back(12 + slope * atMs + late);
  }
  return sightings;
}

TEST(LagEnvelopeTest, TheEdgeRestsOnTheSoonestSightingsAndTakesTheirDrift) {
  constexpr double kMostSlope = 0.0005;
  struct Case {
    const char* name;
    double slope;
  };
  for (const Case& c : {Case{"in step", 0}, Case{"device slower", 0.0003}, Case{"device faster", -0.0003}}) {
    host::LagEnvelope envelope(kMostSlope);
    const Sightings sightings = sightingsOf(c.slope, 2000);
    for (size_t k = 0; k < sightings.at.size(); ++k) envelope.add(sightings.at[k], sightings.lag[k]);
    ASSERT_TRUE(envelope.ready()) << c.name;
    // Now and a frame on, the line is the device's own.
    for (double later : {0.0, 16.7}) {
      const double at = sightings.at.back() + later;
      EXPECT_NEAR(envelope.at(at), 12 + c.slope * at, 0.05) << c.name << ", " << later << " ms on";
    }
    // It lies below every sighting still kept.
    for (size_t k = sightings.at.size() - host::LagEnvelope::kSightings; k < sightings.at.size(); ++k) {
      EXPECT_LE(envelope.at(sightings.at[k]), sightings.lag[k] + 1e-9) << c.name << ", sighting " << k;
    }
  }
}

TEST(LagEnvelopeTest, NoLineFromTooFewSightingsAndNoSteeperDriftThanAllowed) {
  host::LagEnvelope envelope(0.0005);
  // A lag rising 2 ms a second: more than any device drifts.
  const Sightings sightings = sightingsOf(0.002, host::LagEnvelope::kFewest + 100);
  for (int k = 0; k < host::LagEnvelope::kFewest - 1; ++k) envelope.add(sightings.at[k], sightings.lag[k]);
  EXPECT_FALSE(envelope.ready());
  for (size_t k = host::LagEnvelope::kFewest - 1; k < sightings.at.size(); ++k) {
    envelope.add(sightings.at[k], sightings.lag[k]);
  }
  ASSERT_TRUE(envelope.ready());
  EXPECT_NEAR(envelope.at(2000) - envelope.at(1000), 0.5, 1e-9);
  for (size_t k = 0; k < sightings.at.size(); ++k) EXPECT_LE(envelope.at(sightings.at[k]), sightings.lag[k] + 1e-9);
  // Cleared, it waits for sightings again.
  envelope.clear();
  EXPECT_FALSE(envelope.ready());
}

}  // namespace
