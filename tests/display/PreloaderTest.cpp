// The loading screen's frame: the screen sits on the display root while
// loading runs, sees the progress, is told when loading is complete, and the
// start-up goes on exactly once, when loading is complete and the screen has
// let go, whichever comes first.
#include "display/Preloader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/Lib.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/events/ProgressEvent.h"

namespace {

// A screen that writes down what reaches it; one that keeps itself up
// cancels "complete" and lets go with "unload" when told to.
class RecordingScreen : public display::Sprite {
 public:
  explicit RecordingScreen(bool keepsItselfUp) {
    addEventListener(display::ProgressEvent::PROGRESS, [this](display::Event& e) {
      auto& progress = static_cast<display::ProgressEvent&>(e);
      seen.push_back(std::to_string(static_cast<int>(progress.bytesLoaded)) + "/" +
                     std::to_string(static_cast<int>(progress.bytesTotal)));
    });
    addEventListener("complete", [this, keepsItselfUp](display::Event& e) {
      seen.push_back("complete");
      if (keepsItselfUp) e.preventDefault();
    });
  }
  void letGo() {
    display::Event unload("unload", false, false);
    dispatchEvent(unload);
  }
  std::vector<std::string> seen;
};

class PreloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = display::Lib::current;
    display::Lib::current = rt::make<display::Sprite>();
    stage->addChild(display::Lib::current);
  }
  void TearDown() override {
    stage->removeChildren();
    display::Lib::current = saved;
  }
  rt::Ref<display::Preloader> frameAround(const rt::Ref<RecordingScreen>& screen) {
    auto preloader = rt::make<display::Preloader>(screen);
    preloader->onComplete = [this] { ++starts; };
    return preloader;
  }
  bool onRoot(const rt::Ref<RecordingScreen>& screen) const { return screen->parent() == display::Lib::current.get(); }

  rt::Ref<display::Stage> stage = rt::make<display::Stage>(1280, 720, 60);
  rt::Ref<display::Sprite> saved;
  int starts = 0;
};

TEST_F(PreloaderTest, AScreenThatDoesNotHoldOnEndsWithTheLoading) {
  auto screen = rt::make<RecordingScreen>(false);
  auto preloader = frameAround(screen);
  EXPECT_TRUE(onRoot(screen));
  preloader->update(1, 3);
  preloader->update(3, 3);
  EXPECT_EQ(starts, 0);
  preloader->start();
  EXPECT_EQ(screen->seen, (std::vector<std::string>{"1/3", "3/3", "complete"}));
  EXPECT_FALSE(onRoot(screen));
  EXPECT_EQ(starts, 1);
  preloader->start();
  screen->letGo();
  EXPECT_EQ(starts, 1);
}

TEST_F(PreloaderTest, AScreenThatHoldsOnKeepsTheStartWaitingUntilItLetsGo) {
  auto screen = rt::make<RecordingScreen>(true);
  auto preloader = frameAround(screen);
  preloader->update(2, 2);
  preloader->start();
  EXPECT_TRUE(onRoot(screen));
  EXPECT_EQ(starts, 0);
  screen->letGo();
  EXPECT_FALSE(onRoot(screen));
  EXPECT_EQ(starts, 1);
  screen->letGo();
  EXPECT_EQ(starts, 1);
}

TEST_F(PreloaderTest, AScreenThatLetsGoBeforeLoadingEndsLeavesButTheStartWaitsForTheLoading) {
  auto screen = rt::make<RecordingScreen>(true);
  auto preloader = frameAround(screen);
  screen->letGo();
  EXPECT_FALSE(onRoot(screen));
  preloader->update(1, 2);  // the progress still reaches it
  EXPECT_EQ(starts, 0);
  preloader->start();
  EXPECT_EQ(screen->seen, (std::vector<std::string>{"1/2"})) << "it is not told twice that it may go";
  EXPECT_EQ(starts, 1);
  preloader->update(2, 2);
  EXPECT_EQ(screen->seen.size(), 1u);
}

}  // namespace
