#pragma once
// A game running on a headless platform application with a manual clock, so
// tests can push platform (SDL) events and step it one frame at a time. The
// first screen is a `Watcher` state that records what the inputs show.
#include <memory>

#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "display/Lib.h"
#include "display/Stage.h"
#include "display/StageHost.h"
#include "host/Application.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::test {

template <class Watcher>
class RunningGameTest : public CoreTest {
 protected:
  // Opens a width × height window and stage and runs the game's first frame.
  void startGame(int width, int height, int updateRate = 60, int drawRate = 60) {
    host::ApplicationOptions options;
    options.headless = true;
    options.manualClock = true;
    app = rt::make<host::Application>(options);
    host::WindowAttributes attributes;
    attributes.width = width;
    attributes.height = height;
    app->createWindow(attributes);
    stage = rt::make<display::Stage>(width, height, 60);
    stageHost = std::make_unique<display::StageHost>(*app, stage);
    game = rt::make<BkGame>(width, height, [this] { return rt::Ref<BkState>(watcher = rt::make<Watcher>()); }, 1.0,
                            updateRate, drawRate, true);
    game->getTimer = [this] { return now; };
    display::Lib::current->addChild(game);
    frame();
  }
  void TearDown() override {
    if (game && game->_state) game->_state->destroy();
    display::Lib::current->removeChildren();
    stageHost.reset();
    game = nullptr;
    watcher = nullptr;
    stage = nullptr;
    app = nullptr;
    CoreTest::TearDown();
  }
  // One frame of the application: pending platform events, then the steps
  // the frame's length is worth (one at the default rates).
  void frame(int32_t lengthMs = 17) {
    now += lengthMs;
    app->advanceFrame(lengthMs);
  }

  int32_t now = 1000;
  rt::Ref<host::Application> app;
  rt::Ref<display::Stage> stage;
  std::unique_ptr<display::StageHost> stageHost;
  rt::Ref<BkGame> game;
  rt::Ref<Watcher> watcher;
};

}  // namespace brindlekit::test
