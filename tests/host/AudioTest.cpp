#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "OggFixture.h"
#include "host/AudioBuffer.h"
#include "host/AudioDevice.h"
#include "host/AudioSource.h"
#include "host/PlaybackClock.h"
#include "runtime/Error.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the device the way the frame loop does (every few ms) until `done` or
// the time limit; records the positions it sees.
// With `readTimesMs`, also when each read was made (ms since the start).
template <class Done>
std::vector<double> pump(host::AudioSource& source, Done done, double limitMs,
                         std::vector<double>* readTimesMs = nullptr) {
  std::vector<double> positions;
  auto start = Clock::now();
  while (!done() && msSince(start) < limitMs) {
    host::AudioDevice::instance().update();
    positions.push_back(source.positionMs());
    if (readTimesMs) readTimesMs->push_back(msSince(start));
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  return positions;
}

// The position rises from read to read. The one exception is a device that
// stalled (its mixer thread held up on a busy machine): the clock then
// follows it back, by about the distance its line ran ahead, which is at most
// a mixer period and the clock's slack past the last read. A fall larger than
// that, or falls on many reads, is a fault.
double largestStallCorrectionMs() {
  const double lateReadMs = 40;
  return host::AudioDevice::instance().mixPeriodMs() + host::PlaybackClock::kSlackMs + lateReadMs;
}

// Until its start is heard a playback lies before it, by the device's
// latency (and a period before the first mix shows).
double startAheadMs() {
  return host::AudioDevice::instance().outputLatencyMs() + host::AudioDevice::instance().mixPeriodMs() + 1e-9;
}

void expectRisingExceptStallCorrections(const std::vector<double>& positions) {
  const double largestCorrection = largestStallCorrectionMs();
  size_t falls = 0;
  for (size_t i = 1; i < positions.size(); ++i) {
    if (positions[i] >= positions[i - 1] - 1e-9) continue;
    ++falls;
    EXPECT_LT(positions[i - 1] - positions[i], largestCorrection) << "read " << i;
  }
  EXPECT_LE(falls, positions.size() / 10);
}

// A tone of `seconds` and a source for it that counts its completions.
struct CountedTone {
  CountedTone(double seconds, bool stream)
      : buffer(host::AudioBuffer::fromOgg(hosttest::makeOggTone(seconds), "tone", stream)),
        source(rt::make<host::AudioSource>(buffer)) {
    source->onComplete = [this] { ++completions; };
  }
  CountedTone(const CountedTone&) = delete;
  CountedTone& operator=(const CountedTone&) = delete;

  rt::Ref<host::AudioBuffer> buffer;
  rt::Ref<host::AudioSource> source;
  int completions = 0;
};

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!host::AudioDevice::instance().isAvailable()) GTEST_SKIP() << "no OpenAL device (set ALSOFT_DRIVERS=null)";
  }
};

TEST_F(AudioTest, OggPlaysWithRisingPositionAndCompletesOnce) {
  for (bool stream : {false, true}) {
    CountedTone tone(0.4, stream);
    auto& [buffer, source, completions] = tone;
    auto start = Clock::now();
    source->play(0, 0);
    auto positions = pump(*source, [&] { return completions > 0; }, 3000);
    double tookMs = msSince(start);

    EXPECT_EQ(completions, 1) << (stream ? "streamed" : "decoded");
    EXPECT_FALSE(source->isPlaying());
    EXPECT_GT(tookMs, 350);
    EXPECT_LT(tookMs, 1500);
    ASSERT_GT(positions.size(), 20u);
    expectRisingExceptStallCorrections(positions);
    EXPECT_GT(positions[positions.size() / 2], 50);
    EXPECT_NEAR(source->positionMs(), 400, 1);
    // More updates after the end change nothing.
    host::AudioDevice::instance().update();
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(AudioTest, LoopsReplayFromTheStartPositionBeforeCompleting) {
  CountedTone tone(1.0, true);
  auto& [buffer, source, completions] = tone;
  auto start = Clock::now();
  // 800 ms from 200 ms, then twice more: 2,400 ms in all.
  const double startMs = 200;
  const double loopMs = 800;
  source->play(startMs, 2);
  std::vector<double> readTimesMs;
  auto positions = pump(*source, [&] { return completions > 0; }, 10000, &readTimesMs);
  double tookMs = msSince(start);

  EXPECT_EQ(completions, 1);
  // The device plays in real time: three passes cannot end sooner.
  EXPECT_GT(tookMs, 3 * loopMs - 50);
  // A loop falls back by most of its 800 ms. A stall correction falls back
  // by as far as the device lagged, which on a busy machine can pass any
  // bound set for a quiet one, but not half a loop: only falls beyond that
  // are loops.
  int wraps = 0;
  for (size_t i = 1; i < positions.size(); ++i) {
    if (positions[i] < positions[i - 1] - loopMs / 2) {
      ++wraps;
      // Back at the start position, and no further past it than the time
      // since the read before allows (a read that comes late on a busy
      // machine finds the loop that much further on).
      double sinceLastReadMs = readTimesMs[i] - readTimesMs[i - 1];
      EXPECT_LT(positions[i], startMs + sinceLastReadMs + largestStallCorrectionMs())
          << "a loop goes back to the start position";
    }
  }
  EXPECT_EQ(wraps, 2);
  for (double p : positions) {
    EXPECT_GE(p, startMs - startAheadMs());
    EXPECT_LE(p, startMs + loopMs + 1e-9);
  }
}

// A frame loop held up for longer than the queued pieces last lets the
// source run dry. The position waits where the queue ended instead of
// falling back to a piece heard long before, and playback carries on from
// there at the next update.
TEST_F(AudioTest, RunningDryHoldsThePositionWhereTheQueueEnded) {
  CountedTone tone(3.0, true);
  auto& [buffer, source, completions] = tone;
  source->play(0, 0);
  auto start = Clock::now();
  pump(*source, [&] { return msSince(start) > 100; }, 1000);
  const double beforeGap = source->positionMs();
  // No updates for longer than the whole queue lasts (plus the device's latency).
  const double queueMs = host::AudioSource::kRingSize * host::AudioSource::kPieceFrames * 1000.0 / buffer->sampleRate();
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(queueMs) + 300));
  const double afterGap = source->positionMs();
  EXPECT_GE(afterGap, beforeGap) << "the position fell back while the source waited for its refill";
  EXPECT_LE(afterGap, beforeGap + queueMs + largestStallCorrectionMs()) << "nothing past the queue was heard";

  auto positions = pump(*source, [&] { return completions > 0; }, 8000);
  EXPECT_EQ(completions, 1);
  ASSERT_FALSE(positions.empty());
  EXPECT_GE(positions.front(), beforeGap);
  expectRisingExceptStallCorrections(positions);
}

TEST_F(AudioTest, StopEndsPlaybackWithoutCompletionAndKeepsThePosition) {
  CountedTone tone(2.0, true);
  auto& [buffer, source, completions] = tone;
  source->play(500, 0);
  auto start = Clock::now();
  pump(*source, [&] { return msSince(start) > 150; }, 1000);
  source->stop();
  double stoppedAt = source->positionMs();
  EXPECT_GT(stoppedAt, 500);
  EXPECT_LT(stoppedAt, 1000);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  host::AudioDevice::instance().update();
  EXPECT_EQ(source->positionMs(), stoppedAt);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(host::AudioDevice::instance().activeCount(), 0);
}

TEST_F(AudioTest, PlayingAStreamAgainStartsOverFromTheNewPosition) {
  CountedTone tone(1.5, true);
  auto& [buffer, source, completions] = tone;
  source->play(0, 0);
  auto start = Clock::now();
  pump(*source, [&] { return msSince(start) > 100; }, 1000);
  // Pieces decoded ahead for the first start are never heard after the second.
  source->play(1200, 0);
  auto positions = pump(*source, [&] { return completions > 0; }, 3000);
  EXPECT_EQ(completions, 1);
  ASSERT_FALSE(positions.empty());
  for (double p : positions) EXPECT_GE(p, 1200 - startAheadMs());
  EXPECT_NEAR(source->positionMs(), 1500, 1);
}

TEST_F(AudioTest, StartAtOrPastTheEndCompletesAtTheNextUpdate) {
  CountedTone tone(0.1, false);
  auto& [buffer, source, completions] = tone;
  source->play(5000, 3);
  host::AudioDevice::instance().update();
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(source->positionMs(), 100, 1);
}

TEST_F(AudioTest, DroppingTheLastReferenceInTheCompletionCallbackIsSafe) {
  auto buffer = host::AudioBuffer::fromOgg(hosttest::makeOggTone(0.05), "tone", false);
  auto holder = rt::make<host::AudioSource>(buffer);
  bool completed = false;
  holder->onComplete = [&] {
    completed = true;
    holder = nullptr;
  };
  holder->play(0, 0);
  auto start = Clock::now();
  while (!completed && msSince(start) < 2000) {
    host::AudioDevice::instance().update();
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  EXPECT_TRUE(completed);
  EXPECT_FALSE(holder);
}

TEST_F(AudioTest, PeaksFollowTheDataAndTheVolume) {
  auto buffer = host::AudioBuffer::fromOgg(hosttest::makeOggTone(1.0), "tone", false);
  auto source = rt::make<host::AudioSource>(buffer);
  source->setVolume(0.5);
  source->play(0, 0);
  // The tone's amplitude is 0.5 and the volume halves it.
  EXPECT_NEAR(source->leftPeak(), 0.25, 0.03);
  EXPECT_NEAR(source->rightPeak(), 0.25, 0.03);
  source->setVolume(7);
  EXPECT_EQ(source->volume(), 1);
  source->setPan(-3);
  EXPECT_EQ(source->pan(), -1);
  source->stop();
  EXPECT_EQ(source->leftPeak(), 0);
}

// Waits (feeding the device as the frame loop does) until the mixer has
// stepped `source` on `steps` times; false when it never did.
bool waitForMixes(host::AudioSource& source, int steps) {
  double last = source.mixPositionMs();
  for (int polls = 0; polls < 5000 && steps > 0; ++polls) {
    host::AudioDevice::instance().update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double now = source.mixPositionMs();
    if (now != last) --steps;
    last = now;
  }
  return steps == 0;
}

// A playback started from where another was a few mixes ago (its opening
// pieces took that long to decode) is moved on to it and then heard with
// it, mix after mix; one the leader is past the queue of is not moved.
TEST_F(AudioTest, APlaybackStartedBehindAnotherIsMovedBesideIt) {
  CountedTone leader(3.0, true);
  CountedTone follower(3.0, true);
  CountedTone far(30.0, true);
  leader.source->play(200, 0);
  ASSERT_TRUE(waitForMixes(*leader.source, 3));
  follower.source->play(200, 0);
  const double behindMs = -follower.source->mixedAheadOfMs(*leader.source);
  ASSERT_GE(behindMs, 2 * host::AudioDevice::instance().mixPeriodMs() - 1) << "the leader was mixed three times";

  ASSERT_TRUE(follower.source->moveBeside(*leader.source));
  const double frameMs = 1000.0 / follower.buffer->sampleRate();
  EXPECT_LE(std::abs(follower.source->mixedAheadOfMs(*leader.source)), frameMs);
  for (int mix = 0; mix < 10; ++mix) {
    ASSERT_TRUE(waitForMixes(*leader.source, 1));
    EXPECT_LE(std::abs(follower.source->heardAheadOfMs(*leader.source)), frameMs) << "mix " << mix;
    EXPECT_LE(std::abs(follower.source->mixedAheadOfMs(*leader.source)), frameMs) << "mix " << mix;
  }

  // Twenty seconds ahead: far beyond the pieces queued, so it stays put.
  far.source->play(20200, 0);
  EXPECT_FALSE(follower.source->moveBeside(*far.source));
  EXPECT_LE(std::abs(follower.source->mixedAheadOfMs(*leader.source)), frameMs);
  follower.source->stop();
  EXPECT_FALSE(follower.source->moveBeside(*leader.source)) << "a stopped playback";
}

// While anything plays a thread watches the device's mixes, and the
// positions read are paired with the mix they came from; a playback stopped
// and dropped while it runs is nothing to it; with nothing playing it stops.
TEST_F(AudioTest, TheMixesAreWatchedOffTheLoopWhileSoundsPlay) {
  host::AudioDevice& device = host::AudioDevice::instance();
  if (!device.hasDeviceClock()) GTEST_SKIP() << "the device has no clock";
  device.update();
  ASSERT_FALSE(device.watchingMixes()) << "nothing plays";
  {
    CountedTone tone(3.0, true);
    CountedTone other(3.0, true);
    tone.source->play(0, 0);
    EXPECT_TRUE(device.watchingMixes());
    const int64_t before = device.positionsDatedSooner();
    auto dated = [&] { return device.positionsDatedSooner() >= before + 10; };
    expectRisingExceptStallCorrections(pump(*tone.source, dated, 3000));
    EXPECT_TRUE(dated()) << "no position was paired with a mix the thread saw";

    other.source->play(0, 0);
    tone.source->stop();
    tone.source = nullptr;
    const int64_t afterDrop = device.positionsDatedSooner();
    auto datedAgain = [&] { return device.positionsDatedSooner() >= afterDrop + 10; };
    expectRisingExceptStallCorrections(pump(*other.source, datedAgain, 3000));
    EXPECT_TRUE(datedAgain());
    EXPECT_TRUE(device.watchingMixes());
  }
  device.update();
  EXPECT_FALSE(device.watchingMixes());
}

TEST(AudioBufferTest, DecodesLengthFormatAndTagsAndRefusesOtherData) {
  auto mono = host::AudioBuffer::fromOgg(hosttest::makeOggTone(0.5, 22050, 1, 440, "Menu Theme"), "m", false);
  EXPECT_EQ(mono->channels(), 1);
  EXPECT_EQ(mono->sampleRate(), 22050);
  EXPECT_EQ(mono->frameCount(), 11025);
  EXPECT_EQ(mono->title(), "Menu Theme");
  EXPECT_EQ(mono->samples().size(), 11025u);
  try {
    host::AudioBuffer::fromOgg({'R', 'I', 'F', 'F', 0, 0, 0, 0}, "songs:bad.ogg", true);
    ADD_FAILURE() << "not Ogg data was accepted";
  } catch (const rt::Error& e) {
    EXPECT_NE(std::string(e.what()).find("songs:bad.ogg"), std::string::npos);
  }
  EXPECT_THROW(host::AudioBuffer::fromOgg({}, "empty", false), rt::Error);
}

TEST(AudioBufferTest, SoundsAsLongAsASongAreStreamed) {
  auto shortSound = host::AudioBuffer::fromOggByLength(hosttest::makeOggTone(0.5, 8000, 1), "short");
  EXPECT_FALSE(shortSound->isStreamed());
  auto longSound = host::AudioBuffer::fromOggByLength(hosttest::makeOggTone(10.5, 8000, 1), "long");
  EXPECT_TRUE(longSound->isStreamed());
  EXPECT_TRUE(longSound->samples().empty());
  EXPECT_NEAR(longSound->lengthMs(), 10500, 1);
}

}  // namespace
