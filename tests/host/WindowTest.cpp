/*
 * Tests windows on a real display where there is one, and headless ones elsewhere. The fixture
 * makes an application, collects trace lines while a test runs and reads pixels back from the
 * native window's surface, so a test can compare what was drawn, which context type was chosen and
 * what was reported about it. Tests that lack the display or driver they need skip themselves.
 * Opening and closing through the fixture happens under SystemAllocations.
 */
#include "host/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RecordingListener.h"
#include "SystemAllocations.h"
#include "host/Application.h"
#include "runtime/TraceFunction.h"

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
  attributes.context.type = host::Window::kOpenGL;
  host::Window& window = app->createWindow(attributes);
  ASSERT_FALSE(window.isHeadless());
  EXPECT_EQ(window.width(), 320);
  EXPECT_EQ(window.height(), 240);
  EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
  // These ask the driver what the context really got, not what was requested.
  int depth = 0, stencil = 0;
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
  SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
  EXPECT_GT(depth, 0);
  EXPECT_GT(stencil, 0);
  window.setTitle("Renamed");
  EXPECT_EQ(window.title(), "Renamed");

  window.resize(400, 300);
  // The display server may apply the new size late, so up to 50 rounds of 10 ms, about half a
  // second, are allowed. The listener must still hear of it exactly once.
  for (int i = 0; i < 50 && window.width() != 400; ++i) {
    SDL_Delay(10);
    app->advanceFrame(10);
  }
  EXPECT_EQ(window.width(), 400);
  EXPECT_EQ(rec.count("resize:400x300"), 1);
  EXPECT_GE(rec.count("render"), 1);
}

}  // namespace

namespace {

using hosttest::SystemAllocations;

// A real, hidden window under a display server.
class SoftwareWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display server (DISPLAY is not set)";
    SystemAllocations systemAllocations;
    app = rt::make<host::Application>(host::ApplicationOptions{false, true, 1});
    // The trace function is shared by the whole process, and the new one captures this fixture, so
    // the old one is kept for TearDown to put back.
    previous = rt::traceFunction();
    rt::setTraceFunction([this](std::string_view, int, std::string_view message) { traces.emplace_back(message); });
  }
  void TearDown() override {
    // TearDown also runs after SetUp has skipped, when there is no application and no saved trace
    // function to restore.
    if (!app) return;
    rt::setTraceFunction(previous);
    SystemAllocations systemAllocations;
    app = nullptr;
  }
  host::Window& open(const host::WindowAttributes& attributes) {
    SystemAllocations systemAllocations;
    return app->createWindow(attributes);
  }
  // What the one open native window's surface shows at (x, y), as 0xRRGGBB.
  static uint32_t shown(int x, int y) {
    SystemAllocations systemAllocations;
    SDL_Window* native = nullptr;
    // SDL numbers windows upwards from 1 and gives null for closed ones, so the scan ends at the
    // lowest open window. That is the right one only while a single window is open.
    for (uint32_t id = 1; id < 1000 && !native; ++id) native = SDL_GetWindowFromID(id);
    SDL_Surface* surface = native ? SDL_GetWindowSurface(native) : nullptr;
    // The mask below clears the top byte of a real pixel, so this value cannot be mistaken for a
    // colour.
    if (!surface) return 0xDEADBEEFu;
    uint32_t pixel = 0;
    SDL_LockSurface(surface);
    // Rows are pitch bytes apart, which may be more than the width needs. One pixel is converted
    // from the surface's own format, so the result does not depend on the display's.
    SDL_ConvertPixels(1, 1, surface->format->format,
                      static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel,
                      surface->pitch, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_UnlockSurface(surface);
    return pixel & 0xFFFFFFu;
  }

  // The lines that report a missing GL context (others, such as the
  // verbose report of the window, may come too).
  int fallbackReports() const {
    int count = 0;
    for (const std::string& line : traces) count += line.find("cannot get an OpenGL context") != std::string::npos;
    return count;
  }

  rt::Ref<host::Application> app;
  rt::TraceFunction previous;
  std::vector<std::string> traces;
};

TEST_F(SoftwareWindowTest, AWindowAskedToDrawWithoutGLShowsThePixelsItIsGiven) {
  host::WindowAttributes attributes;
  attributes.width = 64;
  attributes.height = 32;
  attributes.hidden = true;
  attributes.context.type = "software";
  host::Window& window = open(attributes);
  EXPECT_FALSE(window.hasGLContext());
  EXPECT_STREQ(window.contextType(), "software");
  EXPECT_EQ(fallbackReports(), 0);  // asked for: nothing to report

  std::vector<uint32_t> frame(64 * 32, 0xFF102030u);
  // Pixels lie row by row: index 5 * 64 + 7 = 327 is x 7, y 5. The neighbour at x 8 is checked
  // too, to catch a shifted picture.
  frame[5 * 64 + 7] = 0xFFFF8000u;
  {
    SystemAllocations systemAllocations;
    window.presentPixels(frame.data(), 64, 32);
    window.swapBuffers();
  }
  EXPECT_EQ(shown(7, 5), 0xFF8000u);
  EXPECT_EQ(shown(8, 5), 0x102030u);
  // A frame larger than the window is cut to it.
  std::vector<uint32_t> larger(100 * 50, 0xFF00FF00u);
  window.presentPixels(larger.data(), 100, 50);
  // The last visible pixel of the 64x32 window; green there replaces the first frame's colour and
  // shows that rows of 100 pixels were stepped over correctly.
  EXPECT_EQ(shown(63, 31), 0x00FF00u);
}

TEST_F(SoftwareWindowTest, AContextThatCannotBeMadeLeavesAWindowWithoutGLAndSaysSoOnce) {
  host::WindowAttributes attributes;
  attributes.width = 64;
  attributes.height = 32;
  attributes.hidden = true;
  // No driver offers a visual with 64 samples per pixel.
  attributes.context.antialiasing = 64;
  host::Window& window = open(attributes);
  if (window.hasGLContext()) GTEST_SKIP() << "this driver made the context after all";
  EXPECT_STREQ(window.contextType(), "software");
  ASSERT_EQ(fallbackReports(), 1);
  for (const std::string& line : traces) {
    if (line.find("cannot get an OpenGL context") != std::string::npos) {
      EXPECT_NE(line.find("draws without OpenGL instead"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(window.width(), 64);
}

TEST_F(SoftwareWindowTest, AWindowNamingNoTypeDrawsWithoutGLWhereGLIsASoftwareRasteriser) {
  host::WindowAttributes attributes;
  attributes.width = 64;
  attributes.height = 32;
  attributes.hidden = true;
  attributes.context.hardware = false;
  attributes.context.type = host::Window::kOpenGL;
  std::string renderer;
  {
    host::Window& named = open(attributes);
    if (!named.hasGLContext()) GTEST_SKIP() << "this display gives no GL context";
    EXPECT_STREQ(named.contextType(), "opengl") << "asked for by name, GL is kept";
    // Copied into a string because GL owns the text, and the context goes away with the
    // application below.
    renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  }
  {
    SystemAllocations systemAllocations;
    // Cleared first, since a plain assignment would build the new application while the old one
    // still existed.
    app = nullptr;
    app = rt::make<host::Application>(host::ApplicationOptions{false, true, 1});
  }
  // Drops the first window's lines, so the counts below belong to the second window alone.
  traces.clear();
  // With no type named, the choice is left to the window.
  attributes.context.type.reset();
  host::Window& chosen = open(attributes);
  // The expectation follows the machine: an "llvmpipe" renderer must lead to "software" and one
  // report, a graphics card to "opengl" and none.
  const bool rasteriser = host::Window::isSoftwareRasteriser(renderer);
  EXPECT_STREQ(chosen.contextType(), rasteriser ? "software" : "opengl") << renderer;
  EXPECT_EQ(chosen.hasGLContext(), !rasteriser) << renderer;
  int reports = 0;
  for (const std::string& line : traces) reports += line.find("software rasteriser") != std::string::npos;
  EXPECT_EQ(reports, rasteriser ? 1 : 0) << renderer;
  // Turning away from a slow GL is a choice, not a missing context, so it must not be reported as
  // one.
  EXPECT_EQ(fallbackReports(), 0);
  EXPECT_EQ(chosen.width(), 64);
}

TEST(WindowRendererTest, MesasSoftwareRasterisersAreToldFromGraphicsCards) {
  // Upper case must match as well. The AMD row contains "LLVM", so that word alone must not count,
  // and an empty name is no rasteriser.
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa swrast", true},
      {"LLVMPIPE", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"", false},
  };
  for (const auto& [renderer, software] : cases) {
    EXPECT_EQ(host::Window::isSoftwareRasteriser(renderer), software) << renderer;
  }
}

TEST(HeadlessWindowTest, AHeadlessWindowAnswersTheContextTypeItWasAskedFor) {
  host::WindowAttributes attributes;
  for (const char* type : {"opengl", "software"}) {
    attributes.context.type = type;
    auto app = rt::make<host::Application>(host::ApplicationOptions{true, true, 1});
    host::Window& window = app->createWindow(attributes);
    // The type is only echoed: even "opengl" comes without a context when headless.
    EXPECT_STREQ(window.contextType(), type);
    EXPECT_FALSE(window.hasGLContext());
  }
}

}  // namespace
