// The WebM player against a small clip made by the pack's encoder, on a
// clock the test drives: which picture shows when, its events, its counters
// through pauses, restarts and late frames, and failures to open.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "display/events/Event.h"
#include "runtime/Error.h"
#include "source/cutscene/WebmDecoder.h"
#include "source/cutscene/WebmIoFile.h"
#include "source/cutscene/WebmPlayer.h"
#include "tests/source/cutscene/VideoFixture.h"

namespace beatwick {
namespace {

class WebmPlayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new hosttest::TempDir();
    dir->writeBytes("clip.webm", test::clipBytes());
    dir->write("not-a-video.webm", "plain words, not a video");
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  static std::string clip() { return (dir->path() / "clip.webm").string(); }

  void SetUp() override {
    player = rt::make<WebmPlayer>();
    player->getTimer = [this] { return now; };
    for (const char* type : {"play", "stop", "restart", "complete"}) {
      player->addEventListener(type, [this, type](display::Event&) { events += std::string(events.empty() ? "" : " ") + type; });
    }
    player->fuck(rt::make<WebmIoFile>(clip()), false);
  }
  void TearDown() override { player = nullptr; }

  // Waits until the decoder has every picture the next step may need.
  void settle() {
    const int left = test::kClipFrames + 1 - (player->renderedCount + player->droppedCount);
    const int wanted = std::min(6, std::max(1, left));
    for (int i = 0; i < 5000 && player->ready() < wanted; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Moves the clock to `pictures` picture times after the start and shows
  // what is due.
  void at(double pictures) {
    now = start + static_cast<int32_t>(std::ceil(pictures * 1000.0 / test::kClipFps));
    settle();
    player->advance();
  }
  int shownLevel() const { return player->bitmapData->getPixel32(16, 9) & 0xFF; }
  void expectShowing(int picture) {
    EXPECT_EQ(player->renderedCount, picture + 1);
    EXPECT_NEAR(shownLevel(), test::clipLevel(picture), 6) << "picture " << picture;
  }

  static inline hosttest::TempDir* dir = nullptr;
  rt::Ref<WebmPlayer> player;
  std::string events;
  int32_t start = 5000;
  int32_t now = 5000;
};

TEST_F(WebmPlayerTest, OpensReadyAndPlaysEachPictureInItsTimeThenCompletes) {
  EXPECT_FALSE(player->playing());
  EXPECT_FALSE(player->wasHitOnce);
  EXPECT_EQ(player->renderedCount, 0);
  EXPECT_DOUBLE_EQ(player->frameRate(), test::kClipFps);
  EXPECT_DOUBLE_EQ(player->width(), test::kClipWidth);
  at(3);  // not playing: the clock does not matter
  EXPECT_EQ(player->renderedCount, 0);

  start = now;
  player->play();
  EXPECT_EQ(events, "play");
  at(0);
  EXPECT_TRUE(player->wasHitOnce);
  expectShowing(0);
  for (int picture = 1; picture < test::kClipFrames; ++picture) {
    at(picture - 0.2);  // not yet due
    EXPECT_EQ(player->renderedCount, picture);
    at(picture);
    expectShowing(picture);
  }
  EXPECT_EQ(events, "play");
  at(test::kClipFrames);
  EXPECT_EQ(events, "play complete stop");
  EXPECT_FALSE(player->playing());
  EXPECT_EQ(player->renderedCount, test::kClipFrames);
  EXPECT_EQ(player->droppedCount, 0);
  // Stopping a player that has stopped sends nothing more.
  player->stop();
  EXPECT_EQ(events, "play complete stop");
}

TEST_F(WebmPlayerTest, PauseKeepsTheCountAsideAndResumeGoesOnFromThePause) {
  player->play();
  at(0);
  at(3);
  expectShowing(3);
  player->changePlaying(false);
  EXPECT_EQ(events, "play restart");
  EXPECT_EQ(player->renderedCount, 0);
  EXPECT_FALSE(player->playing());
  at(9);  // a long pause shows nothing new
  EXPECT_EQ(player->renderedCount, 0);

  start = now - static_cast<int32_t>(3.0 * 1000 / test::kClipFps);  // the clock resumes at picture 3
  player->changePlaying(true);
  EXPECT_EQ(events, "play restart restart play");
  EXPECT_EQ(player->renderedCount, 4);
  at(4);
  expectShowing(4);

  // A pause whose count was forgotten resumes at 0 until the next picture.
  player->changePlaying(false);
  player->removePause();
  player->changePlaying(true);
  EXPECT_EQ(player->renderedCount, 0);
}

TEST_F(WebmPlayerTest, RestartRewindsWithoutStopAndLatePicturesAreDropped) {
  player->play();
  at(0);
  at(2);
  expectShowing(2);
  start = now;
  player->restart();
  EXPECT_EQ(events, "play restart play");
  EXPECT_EQ(player->renderedCount, 0);
  at(0);
  expectShowing(0);
  // Five picture times at once: pictures 1 to 4 are dropped, 5 is shown.
  const int droppedBefore = player->droppedCount;
  at(5);
  expectShowing(5);
  EXPECT_EQ(player->droppedCount - droppedBefore, 4);
}

TEST_F(WebmPlayerTest, StopSendsStopOnlyWhilePlayingAndQuietlyWhenAsked) {
  player->stop();
  EXPECT_EQ(events, "");
  player->play();
  player->play();  // already playing
  player->stop();
  EXPECT_EQ(events, "play stop");
  player->play();
  player->stop(true);
  EXPECT_EQ(events, "play stop play");
  EXPECT_FALSE(player->playing());
}

TEST_F(WebmPlayerTest, ReopeningAFileStartsOverUnplayed) {
  player->play();
  at(0);
  at(2);
  player->fuck(rt::make<WebmIoFile>(clip()), false);
  EXPECT_FALSE(player->playing());
  EXPECT_FALSE(player->wasHitOnce);
  EXPECT_EQ(player->renderedCount, 0);
  start = now;
  player->play();
  at(0);
  expectShowing(0);
}

TEST(WebmIoFileTest, AMissingOrUnreadableVideoFailsAtOnceNamingTheFile) {
  for (const std::string& path : {std::string("no/such/video.webm"), std::string()}) {
    try {
      rt::make<WebmIoFile>(path);
      ADD_FAILURE() << "opened " << path;
    } catch (const rt::Error& error) {
      EXPECT_NE(error.message().find("\"" + path + "\""), std::string::npos) << error.message();
    }
  }
}

TEST_F(WebmPlayerTest, AFileThatIsNotAVideoIsRefused) {
  EXPECT_THROW(rt::make<WebmIoFile>((dir->path() / "not-a-video.webm").string()), rt::Error);
}

TEST_F(WebmPlayerTest, TheDecoderReadsEveryPictureAndRewindsToTheFirst) {
  WebmDecoder decoder(clip());
  std::vector<uint32_t> pixels(test::kClipWidth * test::kClipHeight);
  int count = 0;
  while (decoder.next(pixels.data())) ++count;
  EXPECT_EQ(count, test::kClipFrames);
  decoder.rewind();
  ASSERT_TRUE(decoder.next(pixels.data()));
  EXPECT_NEAR(static_cast<int>(pixels[9 * test::kClipWidth + 16] & 0xFF), test::clipLevel(0), 6);
}

}  // namespace
}  // namespace beatwick
