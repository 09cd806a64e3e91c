// The X server's event times mapped onto the application's clock through the
// bounds the events themselves give: each event taken off the queue at t
// happened at t or before, so the earliest-taken one (the least waiting)
// fixes the offset, and a key taken late is dated by it, not by when it was
// taken.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cmath>
#include <cstdint>

#include "host/X11EventTimes.h"

namespace {

// A window-manager event carrying an X event of `type` at server time `serverMs`.
struct WindowSystemEvent {
  WindowSystemEvent(int type, uint32_t serverMs) {
    SDL_VERSION(&message.version);
    message.subsystem = SDL_SYSWM_X11;
    XEvent& x = message.msg.x11.event;
    x = XEvent{};
    x.type = type;
    if (type == KeyPress || type == KeyRelease) x.xkey.time = serverMs;
    if (type == MotionNotify) x.xmotion.time = serverMs;
    if (type == ButtonPress || type == ButtonRelease) x.xbutton.time = serverMs;
    event.type = SDL_SYSWMEVENT;
    event.syswm.msg = &message;
  }
  SDL_SysWMmsg message{};
  SDL_Event event{};
};

TEST(X11EventTimesTest, AKeyIsDatedByTheLeastWaitingEventNotWhenItWasTaken) {
  host::X11EventTimes times;
  // Offset 4000 ms: the pointer's motion was taken 0.3 ms after the server
  // dated it, the key 25 ms after (a frame was being drawn).
  EXPECT_TRUE(times.take(WindowSystemEvent(MotionNotify, 1000).event, 5000.3));
  EXPECT_TRUE(times.take(WindowSystemEvent(KeyPress, 1040).event, 5065));
  EXPECT_DOUBLE_EQ(times.takeKeyTimeMs(), 5040.3);
  // Taken once: the next key event without a time of its own gets none.
  EXPECT_TRUE(std::isnan(times.takeKeyTimeMs()));
  // A later event taken sooner after its time tightens the offset for the next key.
  EXPECT_TRUE(times.take(WindowSystemEvent(ButtonPress, 1100).event, 5100.1));
  EXPECT_TRUE(times.take(WindowSystemEvent(KeyRelease, 1120).event, 5140));
  EXPECT_DOUBLE_EQ(times.takeKeyTimeMs(), 5120.1);
}

// While the game draws, every event it takes is taken late; a probe answered
// at once bounds the offset from both sides, so the first key after it is
// dated right.
TEST(X11EventTimesTest, AProbeAnsweredAtOnceDatesKeysTakenOnlyLate) {
  struct Case {
    const char* what;
    double sentAt, answeredAt;
    uint32_t server;
    double keyDatedAt;  // the key at server time 1040
  } cases[] = {
      // Events alone put the offset 20 ms high; the probe (offset 4000) wins.
      {"answered within 0.4 ms", 5000.0, 5000.4, 1000, 5040.4},
      // A probe answered late bounds no tighter than the events did.
      {"answered 30 ms late", 5000.0, 5030.0, 1000, 5060},
      // The server's clock fell behind the application's since the events'
      // bound: the probe's lower bound moves the offset up past it.
      {"a slower server clock", 5000.0, 5000.5, 970, 5070},
  };
  for (const Case& c : cases) {
    host::X11EventTimes times;
    EXPECT_TRUE(times.take(WindowSystemEvent(KeyPress, 900).event, 4920));
    EXPECT_TRUE(times.take(WindowSystemEvent(KeyRelease, 960).event, 4981));
    times.takeKeyTimeMs();
    times.boundByProbe(c.sentAt, c.answeredAt, c.server);
    EXPECT_TRUE(times.take(WindowSystemEvent(KeyPress, 1040).event, 5080));
    EXPECT_NEAR(times.takeKeyTimeMs(), c.keyDatedAt, 1e-9) << c.what;
  }
}

TEST(X11EventTimesTest, ServerTimesAcrossTheirWrapKeepTheirOrder) {
  host::X11EventTimes times;
  const uint32_t beforeWrap = 0xFFFFFFF0u;  // 16 ms before the server's count wraps
  EXPECT_TRUE(times.take(WindowSystemEvent(MotionNotify, beforeWrap).event, 100));
  EXPECT_TRUE(times.take(WindowSystemEvent(KeyPress, 4).event, 130));
  // 20 ms after the motion on the server's clock, not 2^32 before it.
  EXPECT_DOUBLE_EQ(times.takeKeyTimeMs(), 120);
  EXPECT_DOUBLE_EQ(times.toApplicationMs(beforeWrap), 100);
}

TEST(X11EventTimesTest, OnlyWindowSystemEventsAreTakenAndNothingIsMappedBeforeOne) {
  host::X11EventTimes times;
  EXPECT_FALSE(times.mapped());
  EXPECT_TRUE(std::isnan(times.toApplicationMs(1000)));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(times.take(key, 10));
  EXPECT_FALSE(times.mapped());
  EXPECT_TRUE(std::isnan(times.takeKeyTimeMs()));
}

}  // namespace
