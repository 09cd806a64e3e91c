// The voices stay with the music through the sound device: from the song's
// start, and after a forced resync and after the main thread stalled, they
// are started once where the music is mixed and then heard with it, on a
// device that hears 47 ms after it mixes (the null device's three
// periods). Runs in real time.
#include <chrono>
#include <cmath>
#include <vector>
#include <thread>

#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "display/media/SoundChannel.h"
#include "host/AudioDevice.h"
#include "source/stage/HealthIcon.h"
#include "tests/host/OggFixture.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;

class VoicesBesideMusicTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    if (!host::AudioDevice::instance().isAvailable()) GTEST_SKIP() << "no OpenAL device (set ALSOFT_DRIVERS=null)";
    for (const char* file : {"Inst.ogg", "Voices.ogg"}) {
      scratch.writeBytes(std::string("assets/songs/wobbet/") + file, hosttest::makeOggTone(20, 22050, 1));
    }
    registerTestLibrary("songs",
                        {{"assets/songs/wobbet/Inst.ogg", host::AssetType::MUSIC},
                         {"assets/songs/wobbet/Voices.ogg", host::AssetType::SOUND}},
                        scratch.path().string());
  }

  // Frames at about 120 a second of real time for `ms`; returns how often
  // the voices were started again meanwhile.
  int runFor(double ms) {
    const int before = play->vocalResyncs();
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
    while (std::chrono::steady_clock::now() < until) {
      // As the frame loop does before each update: the streams are fed.
      host::AudioDevice::updateIfOpen();
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
    return play->vocalResyncs() - before;
  }
  const display::SoundChannel& music() const { return *BkG::sound->music->channel(); }
};

TEST_F(VoicesBesideMusicTest, AfterAResyncOrAStallTheVoicesRestartAtMostOnceAndStayWithTheMusic) {
  auto song = makeChart("Wobbet", 100, {{}});
  song->needsVoices = true;
  start(song);
  // The count-in, then a second of the song.
  for (int i = 0; i < 2000 && !(play->songStarted && Conductor::songPosition > 1000); ++i) {
    runFor(8);
  }
  ASSERT_TRUE(play->songStarted);
  ASSERT_TRUE(BkG::sound->music && BkG::sound->music->channel() && play->vocals->channel());
  const double latencyMs = music().mixPosition() - music().devicePosition();
  ASSERT_GT(latencyMs, 20) << "a device that hears well after it mixes (the null device: about 47 ms)";
  // The song's start: the voices, decoded while the music already plays,
  // were put beside it and never had to be restarted.
  EXPECT_EQ(play->vocalResyncs(), 0) << "song start";
  EXPECT_LT(std::abs(play->voicesAheadOfMusicMs()), 5) << "song start";

  struct Case {
    const char* name;
    bool stall;  // else a forced resync
  };
  for (const Case& c : {Case{"forced resync", false}, Case{"600 ms stall of the main thread", true}}) {
    if (c.stall) {
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
    } else {
      play->resyncVocals();
    }
    EXPECT_LE(runFor(3000), 1) << c.name;
    // Heard together, as the device has them, on every reading of a second.
    double worstMs = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < until) {
      worstMs = std::max(worstMs, std::abs(play->voicesAheadOfMusicMs()));
      EXPECT_EQ(runFor(8), 0) << c.name;
    }
    EXPECT_LT(worstMs, 5) << c.name;
  }
}

// The count-in hands the clock to the music without a pause: the music is
// started a device latency ahead, so the clock never waits at the count-in's
// end for the music to be heard.
TEST_F(VoicesBesideMusicTest, TheClockGoesOnFromTheCountInWithTheMusic) {
  auto song = makeChart("Wobbet", 100, {{}});
  song->needsVoices = true;
  start(song);
  // A first start opens the device, so its latency is known to the next.
  for (int i = 0; i < 2000 && !(play->songStarted && Conductor::songPosition > 300); ++i) runFor(8);
  ASSERT_GT(host::AudioDevice::instance().outputLatencyMs(), 20);
  start(song);
  std::vector<double> positions;
  for (int i = 0; i < 2000 && Conductor::songPosition < 300; ++i) {
    runFor(8);
    if (Conductor::songPosition > -150) positions.push_back(Conductor::songPosition);
  }
  ASSERT_TRUE(play->songStarted);
  ASSERT_GT(positions.size(), 20u);
  for (size_t i = 1; i < positions.size(); ++i) EXPECT_GT(positions[i], positions[i - 1]) << "frame " << i;
}

}  // namespace
}  // namespace beatwick::test
