#include "display/media/Sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/AudioDevice.h"
#include "tests/host/OggFixture.h"
#include "runtime/Error.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs the audio device like the frame loop until `done` or `limitMs`.
template <class Done>
void pumpUntil(Done done, double limitMs) {
  auto start = Clock::now();
  while (!done() && std::chrono::duration<double, std::milli>(Clock::now() - start).count() < limitMs) {
    host::AudioDevice::instance().update();
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!host::AudioDevice::instance().isAvailable()) GTEST_SKIP() << "no OpenAL device (set ALSOFT_DRIVERS=null)";
  }
  static rt::Ref<display::Sound> tone(double seconds, bool stream = false) {
    return display::Sound::fromAudioBuffer(
        host::AudioBuffer::fromOgg(hosttest::makeOggTone(seconds, 44100, 2, 440, "Tone"), "tone", stream));
  }
};

TEST_F(SoundTest, ChannelReportsPositionAndDispatchesSoundCompleteOnce) {
  auto sound = tone(0.3);
  EXPECT_EQ(sound->length(), 300);
  EXPECT_EQ(sound->id3().songName, "Tone");
  auto channel = sound->play();
  ASSERT_TRUE(channel);
  int completions = 0;
  channel->addEventListener(display::SoundChannel::SOUND_COMPLETE, [&](display::Event& e) {
    EXPECT_EQ(e.type(), "soundComplete");
    ++completions;
  });
  double midway = 0;
  pumpUntil([&] {
    if (midway == 0 && channel->position() > 100) midway = channel->position();
    return completions > 0;
  }, 3000);
  EXPECT_EQ(completions, 1);
  EXPECT_GT(midway, 100);
  EXPECT_NEAR(channel->position(), 300, 1);
  EXPECT_FALSE(channel->isPlaying());
}

TEST_F(SoundTest, ChannelPlaysOnWhenTheCallerDropsItAndStopSendsNoEvent) {
  auto sound = tone(0.2);
  int completions = 0;
  {
    auto channel = sound->play(0, 1);
    ASSERT_TRUE(channel);
    channel->addEventListener(display::SoundChannel::SOUND_COMPLETE, [&](display::Event&) { ++completions; });
  }
  EXPECT_EQ(host::AudioDevice::instance().activeCount(), 1);
  pumpUntil([&] { return completions > 0; }, 3000);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(host::AudioDevice::instance().activeCount(), 0);

  auto stopped = sound->play(50);
  bool heard = false;
  stopped->addEventListener(display::SoundChannel::SOUND_COMPLETE, [&](display::Event&) { heard = true; });
  stopped->stop();
  pumpUntil([] { return false; }, 300);
  EXPECT_FALSE(heard);
  EXPECT_GE(stopped->position(), 50);
}

TEST_F(SoundTest, TransformIsCopiedInWhenAssigned) {
  auto sound = tone(1.0, true);
  auto transform = rt::make<display::SoundTransform>(0.25, -0.5);
  auto channel = sound->play(0, 0, transform);
  ASSERT_TRUE(channel);
  transform->volume = 1;  // not assigned again: the channel keeps 0.25
  EXPECT_DOUBLE_EQ(channel->soundTransform()->volume, 0.25);
  EXPECT_DOUBLE_EQ(channel->soundTransform()->pan, -0.5);
  channel->setSoundTransform(transform);
  EXPECT_DOUBLE_EQ(channel->soundTransform()->volume, 1);
  EXPECT_GT(channel->leftPeak(), 0);
  channel->stop();
}

TEST_F(SoundTest, LoadReadsAFileAndAnnouncesTagsThenCompletion) {
  auto path = std::filesystem::temp_directory_path() / "beatwick-sound-test.ogg";
  {
    auto bytes = hosttest::makeOggTone(0.1, 22050, 1, 440, "Loaded");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  auto sound = rt::make<display::Sound>();
  EXPECT_FALSE(sound->play());  // nothing loaded yet
  std::vector<std::string> events;
  sound->addEventListener(display::Sound::ID3, [&](display::Event& e) { events.push_back(e.type() + ":" + sound->id3().songName); });
  sound->addEventListener(display::Sound::COMPLETE, [&](display::Event& e) { events.push_back(e.type()); });
  sound->load(path.string());
  EXPECT_EQ(events, (std::vector<std::string>{"id3:Loaded", "complete"}));
  EXPECT_EQ(sound->length(), 100);
  std::filesystem::remove(path);
  EXPECT_THROW(sound->load(path.string()), rt::Error);
}

}  // namespace

namespace {

TEST_F(SoundTest, ChannelsStillPlayingAtExitAreReleased) {
  // Left playing on purpose: the leak checker at exit fails this binary if
  // the list of playing channels does not let go of it.
  auto channel = tone(5.0, true)->play(0, 1000);
  ASSERT_TRUE(channel);
  EXPECT_TRUE(channel->isPlaying());
}

// A sound stopped and started again (a song's voices put back in time with
// the music) plays through the channel of its last playback once that one has
// ended and nobody holds it: no new source, decoder or decoding thread.
TEST_F(SoundTest, APlaybackAfterTheLastOneEndedAndWasLetGoTakesItsChannelAgain) {
  auto sound = tone(2.0, true);
  auto first = sound->play(500);
  ASSERT_TRUE(first);
  auto loud = rt::make<display::SoundTransform>(0.25, -0.5);
  first->setSoundTransform(loud);
  first->stop();
  display::SoundChannel* const firstChannel = first.get();
  first = nullptr;

  auto again = sound->play(1000);
  ASSERT_TRUE(again);
  EXPECT_EQ(again.get(), firstChannel);
  EXPECT_TRUE(again->isPlaying());
  EXPECT_NEAR(again->position(), 1000, 60) << "it starts where it was asked to";
  // Played without a transform, it is heard as a new channel is.
  EXPECT_EQ(again->soundTransform()->volume, 1);
  EXPECT_EQ(again->soundTransform()->pan, 0);

  // Still playing, still held by someone, or still listened to: a channel of its own.
  auto alongside = sound->play();
  EXPECT_NE(alongside.get(), again.get()) << "playing";
  alongside->stop();
  alongside = nullptr;
  again->stop();
  auto whileHeld = sound->play();  // the last playback is held by `again`
  EXPECT_NE(whileHeld.get(), again.get()) << "held";
  whileHeld->stop();
  whileHeld->addEventListener(display::SoundChannel::SOUND_COMPLETE, [](display::Event&) {});
  display::SoundChannel* const listened = whileHeld.get();
  whileHeld = nullptr;  // only the sound keeps it now, with its listener
  auto afterListened = sound->play();
  EXPECT_NE(afterListened.get(), listened) << "listened to";
  afterListened->stop();
}

}  // namespace
