#include "host/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "RecordingListener.h"
#include "host/Application.h"

namespace {

// Opens a real window, so it needs a display and runs only when asked for:
//   BEATWICK_WINDOW_TEST=1 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a test_host
// (the system's D-Bus and GL driver libraries keep a few allocations past
// exit, which the leak checker would report).
TEST(WindowTest, RealWindowOpensWithAGlContextAndReportsResizes) {
  if (!std::getenv("BEATWICK_WINDOW_TEST")) GTEST_SKIP() << "set BEATWICK_WINDOW_TEST=1 to open a real window";
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
  auto app = rt::make<host::Application>();
  hosttest::RecordingListener rec;
  app->addListener(&rec);
  host::WindowAttributes attributes;
  attributes.title = "Beatwick test";
  attributes.width = 320;
  attributes.height = 240;
  host::Window& window = app->createWindow(attributes);
  ASSERT_FALSE(window.isHeadless());
  EXPECT_EQ(window.width(), 320);
  EXPECT_EQ(window.height(), 240);
  EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
  int depth = 0, stencil = 0;
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
  SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
  EXPECT_GT(depth, 0);
  EXPECT_GT(stencil, 0);
  window.setTitle("Renamed");
  EXPECT_EQ(window.title(), "Renamed");

  window.resize(400, 300);
  for (int i = 0; i < 50 && window.width() != 400; ++i) {
    SDL_Delay(10);
    app->advanceFrame(10);
  }
  EXPECT_EQ(window.width(), 400);
  EXPECT_EQ(rec.count("resize:400x300"), 1);
  EXPECT_GE(rec.count("render"), 1);
}

}  // namespace
