/*
 * Checks playback that advances by a clock instead of by an audio device. The first test asks
 * host::SilentPlayback for its position at chosen times. The others play tones through
 * host::AudioSource and move time only with advanceFrame, so the expected positions follow from
 * the frame lengths alone.
 */
#include "host/SilentPlayback.h"

#include <gtest/gtest.h>

#include "OggFixture.h"
#include "host/Application.h"
#include "host/AudioBuffer.h"
#include "host/AudioDevice.h"
#include "host/AudioSource.h"

namespace {

TEST(SilentPlaybackTest, MovesLoopsAndEndsByTheClock) {
  struct Case {
    double startMs, lengthMs;
    int loops;
    double atMs;  // since the start
    double position;
    bool finished;
  };
  // A pass runs from startMs to lengthMs, and loops counts the passes after the first. With 100,
  // 300 and 2 a pass lasts 200 ms: at 350 ms the playback is 150 ms into its second pass, at 250.
  // A start outside the sound is clamped to 0 or to its length, and starting at the end finishes
  // at once, whatever the loops.
  const Case cases[] = {
      {0, 400, 0, 0, 0, false},       {0, 400, 0, 250, 250, false},   {0, 400, 0, 399.5, 399.5, false},
      {0, 400, 0, 400, 400, true},    {0, 400, 0, 5000, 400, true},   {100, 300, 2, 150, 250, false},
      {100, 300, 2, 200, 100, false}, {100, 300, 2, 350, 250, false}, {100, 300, 2, 599, 299, false},
      {100, 300, 2, 600, 300, true},  {300, 300, 4, 0, 300, true},    {900, 300, 0, 0, 300, true},
      {-50, 300, 0, 10, 10, false},   {0, 0, 3, 0, 0, true},
  };
  for (const Case& c : cases) {
    host::SilentPlayback playback;
    // Starting at clock time 1000 rather than 0 shows that elapsed time is counted from the start.
    playback.start(c.startMs, c.lengthMs, c.loops, 1000);
    SCOPED_TRACE(::testing::Message() << c.startMs << "/" << c.lengthMs << " x" << c.loops << " at " << c.atMs);
    EXPECT_NEAR(playback.positionMs(1000 + c.atMs), c.position, 1e-9);
    EXPECT_EQ(playback.finished(1000 + c.atMs), c.finished);
  }
}

// These run where no audio device can be opened (ctest runs them again with
// ALSOFT_DRIVERS naming no driver); with a device they are skipped.
class WithoutAudioDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, so app stays null and the test body does not run.
    if (host::AudioDevice::instance().isAvailable()) GTEST_SKIP() << "an audio device is open";
    host::ApplicationOptions options;
    options.headless = true;
    options.manualClock = true;
    app = rt::make<host::Application>(options);
  }
  static rt::Ref<host::AudioSource> tone(double seconds) {
    return rt::make<host::AudioSource>(host::AudioBuffer::fromOgg(hosttest::makeOggTone(seconds), "tone", false));
  }
  rt::Ref<host::Application> app;
};

TEST_F(WithoutAudioDevice, ASourceRunsOnTheApplicationClockAndCompletesOnce) {
  auto source = tone(0.4);
  int completions = 0;
  source->onComplete = [&] { ++completions; };
  source->play(0, 0);
  EXPECT_TRUE(source->isSilent());
  EXPECT_TRUE(source->isPlaying());
  for (int frame = 1; frame <= 3; ++frame) {
    app->advanceFrame(100);
    EXPECT_NEAR(source->positionMs(), frame * 100.0, 1e-6);
  }
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(host::AudioDevice::instance().activeCount(), 1);
  // The fourth frame reaches 400 ms, the tone's length, so completion must come within this call.
  app->advanceFrame(100);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_NEAR(source->positionMs(), 400, 1e-6);
  app->advanceFrame(100);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(host::AudioDevice::instance().activeCount(), 0);
}

TEST_F(WithoutAudioDevice, LoopsWrapToTheStartAndStopHoldsThePosition) {
  auto source = tone(0.3);
  int completions = 0;
  source->onComplete = [&] { ++completions; };
  source->play(100, 2);  // 200 ms three times
  std::vector<double> positions;
  for (int frame = 0; frame < 5; ++frame) {
    app->advanceFrame(110);
    positions.push_back(source->positionMs());
  }
  // After 550 ms two passes of 200 ms are done and the third stands at 100 + 150 = 250; the next
  // 50 ms end it.
  EXPECT_EQ(positions, (std::vector<double>{210, 120, 230, 140, 250}));
  EXPECT_EQ(completions, 0);
  app->advanceFrame(50);
  EXPECT_EQ(completions, 1);

  source->play(0, 0);
  app->advanceFrame(120);
  source->stop();
  app->advanceFrame(1000);
  EXPECT_EQ(completions, 1);  // a stopped playback never completes
  EXPECT_NEAR(source->positionMs(), 120, 1e-6);
}

}  // namespace
