// The cut-scene screen in a running game with a small clip: its end paths
// (the video's end, ACCEPT, and the skips for a missing video, frame-count
// file or player), the music held silent and restored, auto-pause given back,
// and the sound track kept in step with the pictures shown.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "brindlekit/BkG.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "display/Lib.h"
#include "display/Sprite.h"
#include "host/Assets.h"
#include "runtime/TraceFunction.h"
#include "source/cutscene/GlobalVideo.h"
#include "source/cutscene/VideoState.h"
#include "source/cutscene/WebmHandler.h"
#include "source/settings/PlayerSettings.h"
#include "tests/brindlekit/input/RunningGameFixture.h"
#include "tests/source/SourceTestSupport.h"
#include "tests/source/cutscene/VideoFixture.h"

namespace beatwick {
namespace {

using brindlekit::BkG;

class NextScreen : public brindlekit::BkState {};

class VideoStateTest : public brindlekit::test::RunningGameTest<brindlekit::BkState> {
 protected:
  void SetUp() override {
    brindlekit::test::RunningGameTest<brindlekit::BkState>::SetUp();
    host::Assets::reset();
    Paths::currentLevel.reset();
    // Cut-scene videos are named relative to the working directory.
    previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    dir.writeBytes("videos/clip.webm", test::clipBytes());
    dir.write("videos/clip.txt", std::to_string(test::kClipFrames) + "\n");
    dir.writeBytes("videos/clip.ogg", test::soundTrackBytes(1.0));
    dir.writeBytes("videos/count-only.webm", test::clipBytes());
    dir.write("videos/count-only.txt", "no number here");
    dir.writeBytes("videos/no-count.webm", test::clipBytes());
    test::registerTestLibrary("default",
                              {{"videos/clip.txt", host::AssetType::TEXT},
                               {"videos/clip.ogg", host::AssetType::MUSIC},
                               {"videos/count-only.txt", host::AssetType::TEXT}},
                              dir.path().string());
    startGame(1280, 720);
    PlayerSettings::init();
    rt::setTraceFunction([this](std::string_view, int, std::string_view message) { printed += std::string(message) + "\n"; });
  }
  void TearDown() override {
    rt::setTraceFunction(nullptr);
    GlobalVideo::webm = nullptr;
    GlobalVideo::isWebm = false;
    PlayerSettings::reset();
    brindlekit::test::RunningGameTest<brindlekit::BkState>::TearDown();
    host::Assets::reset();
    std::filesystem::current_path(previousDirectory);
  }

  void registerPlayer() {
    auto handler = rt::make<WebmHandler>();
    handler->source("videos/clip.webm");
    handler->makePlayer();
    handler->webm->getTimer = [this] { return now; };
    display::Lib::current->addChild(handler->webm);
    GlobalVideo::setWebm(handler);
  }
  WebmPlayer& player() { return *GlobalVideo::webm->webm; }
  // Opens the cut-scene of `video`; the step after the next frame creates it.
  void open(const std::string& video) {
    next = rt::make<NextScreen>();
    cutscene = rt::make<VideoState>(video, next);
    BkG::switchState(cutscene);
    frame();
  }
  // Frames on the test's clock, each after the decoder thread has a picture
  // (or the end) ready: on a busy machine it may fall behind the clock, and
  // the player would then drop pictures the tests count on.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      waitForDecodedPicture();
      frame();
    }
  }
  void waitForDecodedPicture() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (decoderBehind() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool decoderBehind() {
    if (GlobalVideo::webm == nullptr || GlobalVideo::webm->webm == nullptr) return false;
    return player().opened() && player().playing() && player().ready() == 0;
  }
  bool onNextScreen() const { return BkG::get_state() == next.get(); }
  void press(int32_t key) {
    BkG::keys->updateKeyStates(key, true);
    frame();
    BkG::keys->updateKeyStates(key, false);
  }
  int skips() const {
    int count = 0;
    for (size_t at = printed.find("Skipping the cut-scene"); at != std::string::npos;
         at = printed.find("Skipping the cut-scene", at + 1)) {
      ++count;
    }
    return count;
  }

  hosttest::TempDir dir;
  std::filesystem::path previousDirectory;
  std::string printed;
  rt::Ref<NextScreen> next;
  rt::Ref<VideoState> cutscene;
};

TEST_F(VideoStateTest, PlaysToTheEndWithMusicSilentThenRestoresItAndLeaves) {
  registerPlayer();
  BkG::sound->playMusic("assets/music/menu.ogg", 0.7);
  BkG::autoPause = false;
  open("videos/clip.webm");
  ASSERT_EQ(BkG::get_state(), cutscene.get());
  EXPECT_TRUE(cutscene->doShit);
  EXPECT_EQ(cutscene->videoFrames, test::kClipFrames);
  EXPECT_TRUE(cutscene->useSound);
  EXPECT_TRUE(player().visible());
  EXPECT_TRUE(player().playing());
  EXPECT_DOUBLE_EQ(BkG::sound->music->get_volume(), 0);
  EXPECT_FALSE(BkG::autoPause);
  BkG::sound->music->set_volume(0.5);  // something raises the music: held at 0
  frames(1);
  EXPECT_DOUBLE_EQ(BkG::sound->music->get_volume(), 0);

  // One second of video at 17 ms a frame, and a little more.
  frames(70);
  EXPECT_GE(cutscene->soundMultiplier, 0.99);
  frames(2);
  ASSERT_TRUE(onNextScreen());
  EXPECT_FALSE(player().visible());
  EXPECT_DOUBLE_EQ(BkG::sound->music->get_volume(), 0.7);
  EXPECT_FALSE(BkG::autoPause);  // as it was before the cut-scene
  EXPECT_EQ(skips(), 0);
}

TEST_F(VideoStateTest, AcceptSkipsAtAnyTime) {
  registerPlayer();
  BkG::sound->playMusic("assets/music/menu.ogg", 0.6);
  open("videos/clip.webm");
  frames(5);
  press(brindlekit::BkKey::ENTER);
  EXPECT_FALSE(player().playing());
  EXPECT_FALSE(player().visible());
  EXPECT_FALSE(cutscene->txt->visible);
  EXPECT_DOUBLE_EQ(BkG::sound->music->get_volume(), 0.6);
  frames(1);
  EXPECT_TRUE(onNextScreen());
  EXPECT_TRUE(BkG::autoPause);
}

TEST_F(VideoStateTest, MissingPiecesSkipToTheNextScreenWithOneMessage) {
  struct Case {
    const char* name;
    bool player;
    std::string video;
  };
  const Case cases[] = {
      {"no player", false, "videos/clip.webm"},
      {"no video file", true, "videos/missing.webm"},
      {"no frame-count file", true, "videos/no-count.webm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printed.clear();
    GlobalVideo::webm = nullptr;
    GlobalVideo::isWebm = false;
    if (c.player) registerPlayer();
    BkG::sound->playMusic("assets/music/menu.ogg", 0.4);
    open(c.video);
    EXPECT_TRUE(cutscene->skipped());
    EXPECT_EQ(skips(), 1) << printed;
    EXPECT_DOUBLE_EQ(BkG::sound->music->get_volume(), 0.4);
    frames(1);
    EXPECT_TRUE(onNextScreen());
    EXPECT_TRUE(BkG::autoPause);
    EXPECT_EQ(skips(), 1);
  }
}

TEST_F(VideoStateTest, PauseDimsTheVideoAndHoldsTheSoundAtZero) {
  registerPlayer();
  open("videos/clip.webm");
  frames(10);
  ASSERT_GT(player().renderedCount, 0);
  press(brindlekit::BkKey::P);
  EXPECT_TRUE(GlobalVideo::webm->paused);
  EXPECT_DOUBLE_EQ(player().alpha(), 0.2);
  EXPECT_EQ(cutscene->txt->text, cutscene->pauseText);
  frames(1);
  // The player reports no pictures while paused: the sound waits at 0.
  EXPECT_FALSE(cutscene->vidSound->get_playing());
  EXPECT_DOUBLE_EQ(cutscene->vidSound->get_time(), 0);
  press(brindlekit::BkKey::P);
  EXPECT_DOUBLE_EQ(player().alpha(), 1);
  EXPECT_EQ(cutscene->txt->text, cutscene->defaultText);
  frames(1);
  EXPECT_TRUE(cutscene->vidSound->get_playing());
  EXPECT_NEAR(cutscene->vidSound->get_time(), cutscene->soundMultiplier * cutscene->vidSound->get_length(), 50);
  EXPECT_GT(cutscene->vidSound->get_time(), 0);
}

TEST_F(VideoStateTest, SoundIsMovedOnlyWhenItDriftsFiftyMillisecondsOrMore) {
  registerPlayer();
  open("videos/clip.webm");
  frames(20);
  ASSERT_TRUE(cutscene->vidSound->get_playing());
  // Both held still, so the target and the sound's time stay put.
  player().stop(true);
  cutscene->vidSound->pause();
  frames(1);
  const double target = cutscene->soundMultiplier * cutscene->vidSound->get_length();
  ASSERT_GT(target, 0);
  cutscene->vidSound->set_time(target + 49);
  frames(1);
  EXPECT_DOUBLE_EQ(cutscene->vidSound->get_time(), target + 49);
  cutscene->vidSound->set_time(target - 49);
  frames(1);
  EXPECT_DOUBLE_EQ(cutscene->vidSound->get_time(), target - 49);
  cutscene->vidSound->set_time(target + 50);
  frames(1);
  EXPECT_DOUBLE_EQ(cutscene->vidSound->get_time(), target);
  cutscene->vidSound->set_time(target - 50);
  frames(1);
  EXPECT_DOUBLE_EQ(cutscene->vidSound->get_time(), target);
}

TEST_F(VideoStateTest, AFrameCountWithoutANumberPlaysTheSoundUnsynchronised) {
  registerPlayer();
  open("videos/count-only.webm");
  EXPECT_FALSE(cutscene->skipped());
  EXPECT_EQ(cutscene->videoFrames, 0);
  EXPECT_FALSE(cutscene->useSound);  // this clip has no sound track
  frames(10);
  EXPECT_DOUBLE_EQ(cutscene->soundMultiplier, 1);
  EXPECT_TRUE(player().playing());
}

}  // namespace
}  // namespace beatwick
