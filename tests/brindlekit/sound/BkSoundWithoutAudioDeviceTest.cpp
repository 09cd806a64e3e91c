// Sounds where no audio device can be opened: they play silently on the
// application's clock. ctest runs these with OpenAL given no driver; where a
// device is open they are skipped.
#include <gtest/gtest.h>

#include <vector>

#include "brindlekit/system/BkSound.h"
#include "host/Application.h"
#include "tests/brindlekit/sound/SoundTestSupport.h"

namespace {

using namespace brindlekit;

class BkSoundWithoutAudioDevice : public soundtest::SoundFixture {
 protected:
  void SetUp() override {
    soundtest::SoundFixture::SetUp();
    if (host::AudioDevice::instance().isAvailable()) GTEST_SKIP() << "an audio device is open";
    host::ApplicationOptions options;
    options.headless = true;
    options.manualClock = true;
    app = rt::make<host::Application>(options);
  }
  // One 50 ms frame as the game runs it: the platform first, then the sound.
  void frame(BkSound& sound) {
    app->advanceFrame(50);
    sound.update(0.05);
  }
  rt::Ref<host::Application> app;
};

TEST_F(BkSoundWithoutAudioDevice, ASoundOfKnownLengthMovesByTheClockAndCompletesOnce) {
  auto sound = rt::make<BkSound>();
  int completions = 0;
  sound->loadEmbedded(soundtest::tone(0.2), false, false, [&] { ++completions; });
  ASSERT_EQ(sound->get_length(), 200);
  sound->play();
  ASSERT_TRUE(sound->get_playing());
  for (int i = 1; i <= 3; ++i) {
    frame(*sound);
    EXPECT_NEAR(sound->get_time(), 50.0 * i, 1e-6);
  }
  EXPECT_EQ(completions, 0);
  frame(*sound);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(sound->get_playing());
  EXPECT_TRUE(sound->exists);
  for (int i = 0; i < 5; ++i) frame(*sound);
  EXPECT_EQ(completions, 1);
}

TEST_F(BkSoundWithoutAudioDevice, ALoopedSoundCompletesOncePerLoopFromItsLoopTime) {
  auto sound = rt::make<BkSound>();
  std::vector<int> completedAtFrame;
  int frameNumber = 0;
  sound->loadEmbedded(soundtest::tone(0.2), true, false, [&] { completedAtFrame.push_back(frameNumber); });
  sound->loopTime = 50;  // 200 ms the first time, 150 ms each loop after
  sound->play();
  for (frameNumber = 1; frameNumber <= 14; ++frameNumber) frame(*sound);
  EXPECT_EQ(completedAtFrame, (std::vector<int>{4, 7, 10, 13}));
  EXPECT_TRUE(sound->get_playing());
  EXPECT_NEAR(sound->get_time(), 100, 1e-6);
  sound->stop();
}

TEST_F(BkSoundWithoutAudioDevice, ASoundDestroyedByItsOwnCompletionIsLeftCleanly) {
  auto sound = rt::make<BkSound>();
  int completions = 0;
  sound->loadEmbedded(soundtest::tone(0.1), false, false, [&] {
    ++completions;
    sound->destroy();
    sound = nullptr;  // the last reference outside the sound
  });
  sound->play();
  for (int i = 0; i < 4; ++i) {
    app->advanceFrame(50);
    if (sound) sound->update(0.05);
  }
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(sound, nullptr);
  EXPECT_EQ(host::AudioDevice::instance().activeCount(), 0);
}

}  // namespace
