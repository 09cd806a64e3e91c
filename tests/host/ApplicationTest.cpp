/*
 * Runs the application loop without a display and checks what its listeners are told, and in which
 * order. Frames are driven either by hand through advanceFrame or by exec, on a manual or a real
 * clock, until a listener calls quit. Each test owns one headless Application and lets go of it at
 * the end, because a second one cannot be made while the first lives. Recording listeners write a
 * log as they are called, and comparing that log whole checks the order as well as the content.
 */
#include "host/Application.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <thread>

#include "RecordingListener.h"
#include "host/Window.h"
#include "host/WorkerPool.h"
#include "runtime/Error.h"

#include <atomic>

namespace {

using hosttest::RecordingListener;

// With a manual clock, time moves by what the frames are given, so tests can compare exact times.
// Without it, exec waits on the real clock and tests need tolerances.
host::ApplicationOptions headless(bool manualClock) {
  host::ApplicationOptions options;
  options.headless = true;
  options.manualClock = manualClock;
  return options;
}

TEST(ApplicationTest, FramesDrivenByHandUpdateThenRenderWithTheDrivenTime) {
  auto app = rt::make<host::Application>(headless(true));
  RecordingListener first("a"), second("b");
  app->addListener(&first);
  app->addListener(&second);

  app->advanceFrame(8);
  app->advanceFrame(17);

  EXPECT_EQ(first.log, (std::vector<std::string>{"a.update", "a.render", "a.update", "a.render"}));
  EXPECT_EQ(first.updateDeltas, (std::vector<int>{8, 17}));
  // The timer is the sum of the driven deltas, 8 + 17 = 25, and the free function must agree with
  // the member.
  EXPECT_EQ(app->getTimer(), 25);
  EXPECT_EQ(host::getTimer(), 25);
  EXPECT_EQ(second.count("b.render"), 2);
}

TEST(ApplicationTest, ListenerRemovedDuringDispatchIsSkippedAndOthersStillRun) {
  auto app = rt::make<host::Application>(headless(true));
  RecordingListener later("later");
  struct Remover : host::ApplicationListener {
    host::Application* app;
    host::ApplicationListener* victim;
    // Changes the listener list while the application is walking it, which is the case under test.
    void onUpdate(int) override { app->removeListener(victim); }
  } remover;
  remover.app = app.get();
  remover.victim = &later;
  RecordingListener after("after");
  // The order of adding matters: the remover must run before its victim's turn, and a third
  // listener must follow the victim to show that the removal does not make the walk skip its
  // neighbour.
  app->addListener(&remover);
  app->addListener(&later);
  app->addListener(&after);

  app->advanceFrame(10);

  // Neither the update of the same frame nor the render after it may reach the removed listener.
  EXPECT_EQ(later.log.size(), 0u);
  EXPECT_EQ(after.log, (std::vector<std::string>{"after.update", "after.render"}));
}

// Counts render events and quits after a fixed number of them.
struct FrameCounter : host::ApplicationListener {
  // Must be set before the loop starts, since onRender uses it unchecked.
  host::Application* app = nullptr;
  // Compared with a count that is at least 1, so leaving it at 0 means the listener does not quit
  // the loop.
  int wanted = 0;
  std::vector<double> renderTimes;
  void onRender() override {
    // Recorded before the check below, so the render that quits is counted too.
    renderTimes.push_back(app->timeMs());
    if (static_cast<int>(renderTimes.size()) == wanted) app->quit(7);
  }
};

TEST(ApplicationTest, EventLoopDeliversFramesAtTheSetRateOnTheRealClock) {
  auto app = rt::make<host::Application>(headless(false));
  app->setFrameRate(60);
  FrameCounter counter;
  counter.app = app.get();
  // 31 renders enclose 30 full intervals, which is what the time span below measures.
  counter.wanted = 31;
  app->addListener(&counter);

  // On POSIX systems std::clock counts processor time, not elapsed time, so it hardly moves while
  // the loop sleeps.
  auto cpuStart = std::clock();
  int code = app->exec();
  double cpuMs = 1000.0 * (std::clock() - cpuStart) / CLOCKS_PER_SEC;

  EXPECT_EQ(code, 7);
  ASSERT_EQ(counter.renderTimes.size(), 31u);
  // Measured from the first render to the last, which leaves start-up out. The bounds work out at
  // 495.1 and 650.1 ms.
  double spanMs = counter.renderTimes.back() - counter.renderTimes.front();
  // 30 intervals of 16.67 ms; generous bounds for a loaded CI machine.
  EXPECT_GT(spanMs, 30 * 16.67 - 5);
  EXPECT_LT(spanMs, 30 * 16.67 + 150);
  // Waiting between frames must not burn a core.
  EXPECT_LT(cpuMs, spanMs * 0.5);
}

TEST(ApplicationTest, ManualClockExecAdvancesOneFramePeriodPerFrame) {
  auto app = rt::make<host::Application>(headless(true));
  app->setFrameRate(120);
  FrameCounter counter;
  counter.app = app.get();
  counter.wanted = 120;
  app->addListener(&counter);
  app->exec();
  ASSERT_EQ(counter.renderTimes.size(), 120u);
  // 120 renders enclose 119 periods of 1000 / 120 ms, about 991.67 ms. No real waiting is
  // involved, so the tolerance only covers floating-point rounding.
  EXPECT_NEAR(counter.renderTimes.back() - counter.renderTimes.front(), 119 * 1000.0 / 120, 1e-6);
}

TEST(ApplicationTest, WorkerResultsArriveOnTheMainThreadBeforeTheNextUpdate) {
  auto app = rt::make<host::Application>(headless(true));
  RecordingListener rec;
  app->addListener(&rec);
  std::thread::id mainThread = std::this_thread::get_id();
  // A default thread id matches no running thread, so the check below also fails if the completion
  // was not run.
  std::thread::id seenOn;
  // Atomic because the worker writes it while this thread polls it.
  std::atomic<bool> ran{false};
  // The first function is the job for the worker; the second is its completion, which has to wait
  // for the main thread.
  app->workers().run([&] { ran = true; }, [&] {
    seenOn = std::this_thread::get_id();
    rec.log.push_back("result");
  });
  while (!ran) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The completion is posted right after the job; give the worker a moment.
  for (int i = 0; i < 100 && app->eventQueue().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The queued completion is handled inside this call, ahead of the update, so listeners already
  // see its result in the same frame.
  app->advanceFrame(10);
  EXPECT_EQ(seenOn, mainThread);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"result", "update", "render"}));
}

TEST(ApplicationTest, FailingWorkerJobReportsItsMessage) {
  auto app = rt::make<host::Application>(headless(true));
  std::string message;
  bool done = false;
  // An exception thrown by the job must end up in the third function, and the second, for success,
  // must then be left out.
  app->workers().run([] { throw rt::Error("disk on fire"); }, [&] { done = true; },
                     [&](const std::string& m) { message = m; });
  // Stops as soon as the message arrives. The limit of 500 rounds makes a lost message fail the
  // test instead of hanging it.
  for (int i = 0; i < 500 && message.empty(); ++i) {
    app->eventQueue().waitFor(10);
    app->pumpEvents();
  }
  EXPECT_EQ(message, "disk on fire");
  EXPECT_FALSE(done);
}

TEST(ApplicationTest, HeadlessWindowKeepsAttributesAndReportsResizeAndFullscreen) {
  auto app = rt::make<host::Application>(headless(true));
  RecordingListener rec;
  app->addListener(&rec);
  host::WindowAttributes attributes;
  attributes.title = "Test";
  host::Window& window = app->createWindow(attributes);
  EXPECT_TRUE(window.isHeadless());
  // Only the title was set, so the size comes from the defaults of the attributes.
  EXPECT_EQ(window.width(), 1280);
  EXPECT_EQ(window.height(), 720);
  EXPECT_EQ(app->window(), &window);

  window.resize(800, 600);
  window.resize(800, 600);  // same size: no second event
  window.setFullscreen(true);
  // Focus changes are fed in directly, as no window system sends them to a headless window.
  window.handleFocus(false);
  window.handleFocus(true);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"resize:800x600", "fullscreen:on", "focusOut", "focusIn"}));
  // An application has one window; asking for another is an error and does not replace the first.
  EXPECT_THROW(app->createWindow(attributes), rt::Error);
}

// Writes, at every update and render, how many frames the window has shown,
// optionally taking `renderMs` per render; quits after `wanted` renders.
struct PresentRecorder : host::ApplicationListener {
  host::Application* app = nullptr;
  // Left at 0 it is not matched, as renders is raised before the comparison, so the recorder does
  // not quit.
  int wanted = 0;
  int renderMs = 0;
  int renders = 0;
  std::vector<std::string> log;
  void onUpdate(int) override { log.push_back("update:" + shown()); }
  void onRender() override {
    log.push_back("render:" + shown());
    // Stands in for slow drawing, so that a frame can take longer than its period.
    if (renderMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(renderMs));
    if (++renders == wanted) app->quit(0);
  }
  // Needs a window to exist. The count tells frames drawn from frames shown: "update:1" means the
  // first frame was on screen before the second update began.
  std::string shown() const { return std::to_string(app->window()->framesPresented()); }
};

struct PresentCase {
  const char* name;
  double frameRate;
  int renderMs;
  std::vector<std::string> expected;
};

TEST(ApplicationTest, FrameIsShownAsSoonAsItIsDrawnOnTimeAndBehind) {
  const PresentCase cases[] = {
      // 200 ms per frame and an instant render: each frame is shown before the
      // loop waits, so the next update already sees it.
      {"on time", 5, 0, {"update:0", "render:0", "update:1", "render:1", "update:2", "render:2"}},
      // 1 ms per frame and 5 ms renders: the next frame is always due, and
      // still each frame is shown before the next update (not held for it,
      // which would show every frame a frame late).
      {"behind", 1000, 5, {"update:0", "render:0", "update:1", "render:1", "update:2", "render:2"}},
  };
  for (const PresentCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each pass: the previous application is released at the end of the loop body,
    // before this one is built.
    auto app = rt::make<host::Application>(headless(false));
    app->createWindow(host::WindowAttributes{});
    // Set after the window is created, because creating a window can set the loop rate from its
    // attributes.
    app->setFrameRate(c.frameRate);
    PresentRecorder recorder;
    recorder.app = app.get();
    recorder.wanted = 3;
    recorder.renderMs = c.renderMs;
    app->addListener(&recorder);
    app->exec();
    EXPECT_EQ(recorder.log, c.expected);
    // The last frame drawn is shown when the loop ends.
    EXPECT_EQ(app->window()->framesPresented(), 3);
  }
}

// How long a frame takes from its update to the screen, as the loop
// measures it: at least its drawing.
TEST(ApplicationTest, TheTimeFromUpdateToScreenIsMeasuredOverTheFrames) {
  auto app = rt::make<host::Application>(headless(false));
  app->createWindow(host::WindowAttributes{});
  // A period of 1 ms against renders of 5 ms keeps the loop behind, so the measured lead comes
  // from drawing and not from waiting.
  app->setFrameRate(1000);
  PresentRecorder recorder;
  recorder.app = app.get();
  recorder.wanted = 30;
  recorder.renderMs = 5;
  app->addListener(&recorder);
  // No frame has been shown yet, so there is nothing to measure.
  EXPECT_EQ(app->shownLeadMs(), 0);
  app->exec();
  // Sleeping lasts at least the time asked for, so 5 ms is a firm lower bound; the tiny slack is
  // for rounding.
  EXPECT_GE(app->shownLeadMs(), 5 - 1e-6);
  EXPECT_LE(app->shownLeadMs(), host::Application::kLongestShownLeadMs);
  // The last frame's own lead: its render alone took 5 ms.
  EXPECT_GE(app->lastShownLeadMs(), 5 - 1e-6);
  EXPECT_LE(app->lastShownLeadMs(), host::Application::kLongestShownLeadMs);
}

TEST(ApplicationTest, FramesDrivenByHandAreShownAtOnce) {
  auto app = rt::make<host::Application>(headless(true));
  app->createWindow(host::WindowAttributes{});
  PresentRecorder recorder;
  recorder.app = app.get();
  app->addListener(&recorder);
  app->advanceFrame(10);
  EXPECT_EQ(app->window()->framesPresented(), 1);
  app->advanceFrame(10);
  // The second update already sees one shown frame, so advanceFrame presents before it returns.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"update:0", "render:0", "update:1", "render:1"}));
  EXPECT_EQ(app->window()->framesPresented(), 2);
}

TEST(ApplicationTest, WindowFrameRateAttributeSetsTheLoopRate) {
  auto app = rt::make<host::Application>(headless(true));
  EXPECT_EQ(app->frameRate(), 120);
  host::WindowAttributes attributes;
  attributes.frameRate = 60;
  app->createWindow(attributes);
  EXPECT_EQ(app->frameRate(), 60);
  // Rates of zero or below give no usable frame period and are ignored, so the earlier 60 stays.
  app->setFrameRate(0);
  app->setFrameRate(-3);
  EXPECT_EQ(app->frameRate(), 60);
}

TEST(ApplicationTest, OnlyOneApplicationAtATime) {
  auto app = rt::make<host::Application>(headless(true));
  EXPECT_EQ(host::Application::current(), app.get());
  // The constructor itself throws while another application lives.
  EXPECT_THROW(rt::make<host::Application>(headless(true)), rt::Error);
}

TEST(ApplicationTest, SdlKeyEventsBecomeEngineKeyEvents) {
  auto app = rt::make<host::Application>(headless(true));
  RecordingListener rec;
  app->addListener(&rec);
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.sym = SDLK_a;
  down.key.keysym.mod = KMOD_LSHIFT;
  app->handleEvent(down);
  SDL_Event up{};
  up.type = SDL_KEYUP;
  up.key.keysym.sym = SDLK_KP_7;
  app->handleEvent(up);
  ASSERT_EQ(rec.keys.size(), 2u);
  EXPECT_EQ(rec.keys[0].keyCode, 65);
  // The key code is the same with or without Shift, 65 for the A key, while the character code
  // follows the modifier and becomes a capital.
  EXPECT_EQ(rec.keys[0].charCode, static_cast<uint32_t>('A'));
  EXPECT_TRUE(rec.keys[0].shiftKey);
  // The keypad 7 has its own key code, and the location marks it as a keypad key.
  EXPECT_EQ(rec.keys[1].keyCode, 103);
  EXPECT_EQ(rec.keys[1].location, host::KeyLocation::NUM_PAD);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"keyDown", "keyUp"}));
}

}  // namespace
