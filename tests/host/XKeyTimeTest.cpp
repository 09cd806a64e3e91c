// Keys from the X server dated when they were pressed: real X key events
// (sent through the server's test extension from another thread) that arrive
// while the loop is busy with a frame are given their own time, not the time
// the loop took them off the queue.
#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "host/Application.h"
#include "host/Window.h"
#include "tests/host/RecordingListener.h"
#include "tests/host/SystemAllocations.h"

namespace {

using hosttest::SystemAllocations;

class XKeyTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display server (DISPLAY is not set)";
    SystemAllocations systemAllocations;
    sender = XOpenDisplay(nullptr);
    if (!sender) GTEST_SKIP() << "the display cannot be opened";
    int event, error, major, minor;
    if (!XTestQueryExtension(sender, &event, &error, &major, &minor)) GTEST_SKIP() << "no test extension";
    app = rt::make<host::Application>(host::ApplicationOptions{});
    host::WindowAttributes attributes;
    attributes.width = 200;
    attributes.height = 150;
    attributes.x = 0;
    attributes.y = 0;
    attributes.title = "keys";
    app->createWindow(attributes);
    app->addListener(&listener);
    // Keys go where the pointer is on a display without a window manager.
    XTestFakeMotionEvent(sender, -1, 50, 50, CurrentTime);
    XFlush(sender);
    settle(300);
  }
  void TearDown() override {
    SystemAllocations systemAllocations;
    if (app) app->removeListener(&listener);
    app = nullptr;
    if (sender) XCloseDisplay(sender);
  }
  // Pumps the loop's events for `ms` as an idle loop does.
  void settle(double ms) {
    const double until = app->timeMs() + ms;
    while (app->timeMs() < until) {
      app->pumpEvents();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
  // Sends a press and release of `keycode` from another thread while the
  // loop is held up without taking events (a frame drawn) until `busyMs`
  // after the last was sent;
  // returns when each was sent, on the application's clock.
  std::vector<double> tapWhileBusy(unsigned keycode, double busyMs) {
    std::vector<double> sentAt;
    std::atomic<bool> busy{false};
    std::atomic<bool> sent{false};
    std::thread thread([&] {
      while (!busy) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      for (bool down : {true, false}) {
        sentAt.push_back(app->timeMs());
        XTestFakeKeyEvent(sender, keycode, down ? True : False, CurrentTime);
        XFlush(sender);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
      }
      sent = true;
    });
    busy = true;
    // The frame goes on for `busyMs` after the last key was sent.
    while (!sent) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(busyMs));
    thread.join();
    app->pumpEvents();
    return sentAt;
  }

  Display* sender = nullptr;
  rt::Ref<host::Application> app;
  hosttest::RecordingListener listener;
};

TEST_F(XKeyTimeTest, AKeyPressedWhileAFrameIsDrawnIsDatedWhenItWasPressed) {
  const unsigned keycodes[] = {XKeysymToKeycode(sender, XK_a), XKeysymToKeycode(sender, XK_s),
                               XKeysymToKeycode(sender, XK_Left), XKeysymToKeycode(sender, XK_Right)};
  for (unsigned keycode : keycodes) {
    listener.keys.clear();
    const std::vector<double> sentAt = tapWhileBusy(keycode, 25);
    const double takenAt = app->timeMs();
    ASSERT_EQ(listener.keys.size(), 2u) << "down and up, key " << keycode;
    ASSERT_GE(takenAt - sentAt[1], 25) << "the frame held the keys up";
    for (size_t i = 0; i < 2; ++i) {
      // Not before it was sent (but for the server's rounding to whole
      // milliseconds), and not when the loop took it: the server's own time
      // of the key, which on a busy machine may come a few milliseconds
      // after the send.
      EXPECT_GE(listener.keys[i].timeMs, sentAt[i] - 1.5) << "key " << keycode << (i ? " up" : " down");
      EXPECT_LT(listener.keys[i].timeMs, takenAt - 12) << "key " << keycode << (i ? " up" : " down");
    }
    settle(50);
  }
}

}  // namespace
