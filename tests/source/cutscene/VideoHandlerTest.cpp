// The video handlers and their registry: the letterbox rule, which handler
// is current, and how the WebM handler turns its player's events into flags.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "runtime/AnonObject.h"
#include "runtime/Error.h"
#include "source/cutscene/GlobalVideo.h"
#include "source/cutscene/VideoHandler.h"
#include "source/cutscene/WebmHandler.h"
#include "tests/source/cutscene/VideoFixture.h"

namespace beatwick {
namespace {

// Checks handlers and their static registry without a running game. Registry tests put handlers
// into GlobalVideo and read back which one is current; handler tests call the operations directly
// and read the public flags. The WebM tests also play a real three-picture clip on a hand-driven
// clock, so player events reach the flags through the handler.
class GlobalVideoTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The registry is static and outlives a test, and the test of get() expects to start with
    // nothing registered.
    GlobalVideo::webm = nullptr;
    GlobalVideo::video = nullptr;
    GlobalVideo::isWebm = false;
  }
};

TEST_F(GlobalVideoTest, LetterboxKeepsTheGameShapeCentredOnAnyStage) {
  struct Case {
    // The last four values stand in the order of calc's index: 0 is x, 1 is y, 2 is width, 3 is
    // height.
    double stageWidth, stageHeight, x, y, width, height;
  };
  // Worked example: 1920 x 1200 is too tall for 16:9, so the height becomes 1920 × 9/16 = 1080 and
  // the spare 120 is split into 60 above and below. In the last case, x is half of 1366 − 768 ×
  // 16/9, and y is half of 768 − 1366 × 9/16 = 768.375, hence slightly negative.
  const Case cases[] = {
      {1280, 720, 0, 0, 1280, 720},      {1920, 1080, 0, 0, 1920, 1080}, {1920, 1200, 0, 60, 1920, 1080},
      {2560, 1080, 320, 0, 1920, 1080},  {800, 600, 0, 75, 800, 450},
      // The offsets come from the sizes before they are cut to whole pixels.
      {1366, 768, 1.0 / 3, -0.1875, 1365, 768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stageWidth) + " x " + std::to_string(c.stageHeight));
    EXPECT_NEAR(*GlobalVideo::calc(0, c.stageWidth, c.stageHeight), c.x, 1e-9);
    EXPECT_NEAR(*GlobalVideo::calc(1, c.stageWidth, c.stageHeight), c.y, 1e-9);
    EXPECT_DOUBLE_EQ(*GlobalVideo::calc(2, c.stageWidth, c.stageHeight), c.width);
    EXPECT_DOUBLE_EQ(*GlobalVideo::calc(3, c.stageWidth, c.stageHeight), c.height);
  }
  // An index outside 0 to 3 yields an empty optional, so callers may dereference only for those
  // four.
  EXPECT_FALSE(GlobalVideo::calc(4, 1280, 720).has_value());
  EXPECT_FALSE(GlobalVideo::calc(-1, 1280, 720).has_value());
}

TEST_F(GlobalVideoTest, GetReturnsTheRegisteredKindOnly) {
  EXPECT_EQ(GlobalVideo::get(), nullptr);
  auto stream = rt::make<VideoHandler>();
  GlobalVideo::setVid(stream);
  EXPECT_FALSE(GlobalVideo::isWebm);
  EXPECT_EQ(GlobalVideo::get(), stream.get());
  auto webm = rt::make<WebmHandler>();
  GlobalVideo::setWebm(webm);
  EXPECT_TRUE(GlobalVideo::isWebm);
  EXPECT_EQ(GlobalVideo::get(), webm.get());
  // Registering a WebM handler changes which one is current but leaves the stream handler
  // registered.
  EXPECT_EQ(GlobalVideo::getVid(), stream.get());
}

TEST_F(GlobalVideoTest, StreamHandlerKeepsFlagsAndDisplaySettings) {
  auto handler = rt::make<VideoHandler>();
  handler->source("a.webm");
  // An empty path is ignored and the earlier one stays.
  handler->source("");
  EXPECT_EQ(handler->vidPath, "a.webm");
  handler->show();  // no video object yet: nothing to show
  handler->init1();
  EXPECT_FALSE(handler->video->visible());
  handler->show();
  handler->alpha();
  EXPECT_TRUE(handler->video->visible());
  EXPECT_DOUBLE_EQ(handler->video->alpha(), 0.2);
  handler->update(0);
  // The scale is relative to the default width, so their product is the width on screen.
  EXPECT_DOUBLE_EQ(handler->video->scaleX() * VideoHandler::kDefaultWidth, 1280);

  // Builds the event object the callbacks receive, with the status text in its `code` field.
  auto status = [](const char* code) {
    auto info = rt::make<rt::AnonObject>();
    info->set("code", rt::Dynamic(std::string(code)));
    return rt::Dynamic(info);
  };
  handler->onPlay(status("NetStream.Play.Stop"));
  EXPECT_FALSE(handler->played);
  handler->onPlay(status("NetStream.Play.Start"));
  handler->onEnd(status("NetStream.Play.Complete"));
  EXPECT_TRUE(handler->played);
  EXPECT_TRUE(handler->ended);
  // With this flag set, stop() leaves `stopped` alone.
  handler->ignoreShit = true;
  handler->stop();
  EXPECT_FALSE(handler->stopped);
  handler->restart();
  EXPECT_TRUE(handler->restarted);
  handler->togglePause();
  handler->togglePause();
  EXPECT_FALSE(handler->paused);
}

class WebmHandlerTest : public GlobalVideoTest {
 protected:
  void SetUp() override { dir.writeBytes("clip.webm", test::clipBytes(3)); }
  std::string clip() const { return (dir.path() / "clip.webm").string(); }
  // Each step moves the fake clock 10 ms and sleeps 2 real ms so decoding can keep up. Three
  // pictures at 12 per second last 250 ms; the cap of 400 steps keeps a stuck player from hanging
  // the test.
  void runToEnd(WebmHandler& handler) {
    for (int step = 0; step < 400 && handler.webm->playing(); ++step) {
      now += 10;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      handler.webm->advance();
    }
  }
  hosttest::TempDir dir;
  int32_t now = 0;
};

TEST_F(WebmHandlerTest, OperationsBeforeThePlayerExistDoNothing) {
  auto handler = rt::make<WebmHandler>();
  handler->play();
  handler->stop();
  handler->restart();
  EXPECT_FALSE(handler->initialized);
  handler->source("missing.webm");
  EXPECT_THROW(handler->makePlayer(), rt::Error);
  EXPECT_FALSE(handler->initialized);
}

TEST_F(WebmHandlerTest, PlayerEventsBecomeFlagsAndTheEndSetsEndedAndStopped) {
  auto handler = rt::make<WebmHandler>();
  handler->source(clip());
  handler->makePlayer();
  // From here the player's time is `now`, which stands still until runToEnd, so the pause checks
  // below cannot run into the clip's end.
  handler->webm->getTimer = [this] { return now; };
  EXPECT_TRUE(handler->initialized);
  EXPECT_FALSE(handler->webm->visible());
  handler->restart();
  EXPECT_TRUE(handler->restarted);
  EXPECT_TRUE(handler->played);
  EXPECT_FALSE(handler->stopped);

  // Toggling twice leaves the player playing; each toggle is a restart event.
  handler->restarted = handler->played = false;
  // Cleared so that the checks after the toggles see only flags set by the toggles.
  handler->togglePause();
  EXPECT_TRUE(handler->paused);
  EXPECT_FALSE(handler->webm->playing());
  handler->togglePause();
  EXPECT_FALSE(handler->paused);
  EXPECT_TRUE(handler->webm->playing());
  EXPECT_TRUE(handler->restarted);
  EXPECT_TRUE(handler->played);

  runToEnd(*handler);
  EXPECT_TRUE(handler->ended);
  EXPECT_TRUE(handler->stopped);
  // Cleared by hand, so a second stop event would show as true again.
  handler->stopped = false;
  handler->stop();  // the player has stopped already: no second event
  EXPECT_FALSE(handler->stopped);

  handler->show();
  handler->alpha();
  EXPECT_TRUE(handler->webm->visible());
  EXPECT_DOUBLE_EQ(handler->webm->alpha(), 0.2);
  handler->unalpha();
  EXPECT_DOUBLE_EQ(handler->webm->alpha(), 1);
  handler->update(0);  // no stage: placed in the game's own size
  EXPECT_DOUBLE_EQ(handler->webm->width(), 1280);
  EXPECT_DOUBLE_EQ(handler->webm->height(), 720);
}

}  // namespace
}  // namespace beatwick
