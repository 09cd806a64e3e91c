// Quit signals, each in a child process of its own (the handlers stay for
// the life of a process): the first asks the event loop to end as a window
// close does, a second ends the process at once, and a loop that never gets
// back to its events is ended when the grace period is over.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include "host/Application.h"
#include "host/ApplicationListener.h"
#include "host/ExitSignals.h"

namespace {

struct CloseRecorder : host::ApplicationListener {
  int closes = 0;
  void onWindowClose() override { ++closes; }
};

host::ApplicationOptions headless() {
  host::ApplicationOptions options;
  options.headless = true;
  options.manualClock = true;
  return options;
}

// Runs in the child: 0 when the loop ended by itself with code 0 after one close.
int quitThroughTheEventLoop(int signal) {
  host::ExitSignals::install();
  auto app = rt::make<host::Application>(headless());
  CloseRecorder recorder;
  app->addListener(&recorder);
  raise(signal);
  if (!host::ExitSignals::requested() || host::ExitSignals::signalNumber() != signal) return 2;
  const int code = app->exec();
  return code == 0 && recorder.closes == 1 ? 0 : 1;
}

TEST(ExitSignalsDeathTest, TermAndIntEndTheEventLoopTheWayAWindowCloseDoes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(quitThroughTheEventLoop(SIGTERM)), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(_exit(quitThroughTheEventLoop(SIGINT)), testing::ExitedWithCode(0), "");
}

TEST(ExitSignalsDeathTest, AStuckLoopEndsAfterTheGraceOrAtOnceOnASecondSignal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Stuck: nothing polls the request; the grace period ends the process.
  EXPECT_EXIT(
      {
        host::ExitSignals::install(1);
        raise(SIGTERM);
        for (;;) pause();
      },
      testing::ExitedWithCode(128 + SIGTERM), "");
  // A second signal does not wait for the grace period (an hour here).
  EXPECT_EXIT(
      {
        host::ExitSignals::install(3600);
        raise(SIGTERM);
        raise(SIGINT);
        for (;;) pause();
      },
      testing::ExitedWithCode(128 + SIGINT), "");
}

}  // namespace
