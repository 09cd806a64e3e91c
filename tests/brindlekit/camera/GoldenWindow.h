#pragma once
// What the engine's golden-image tests share: a hidden window with a software
// GL context and a renderer, made once per suite, and the pixel comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "display/Stage.h"
#include "display/gl/GLRenderer.h"
#include "host/Application.h"
#include "host/Window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define GOLDEN_WINDOW_LSAN 1
#endif

namespace brindlekit::camera_test {

// The window system and GL driver keep allocations for the life of the
// process; the leak checker looks away while they are made.
class SystemAllocations {
 public:
#ifdef GOLDEN_WINDOW_LSAN
  SystemAllocations() { __lsan_disable(); }
  ~SystemAllocations() { __lsan_enable(); }
#else
  SystemAllocations() {}  // a guard that does nothing, still held for a scope
  ~SystemAllocations() {}
#endif
};

inline int channelDifference(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  }
  return worst;
}

// Pixels whose colour differs from the expected bitmap by more than `tolerance`.
template <class Bitmap>
int outlierCount(const std::vector<uint32_t>& gl, const Bitmap& expected, int width, int height, int tolerance = 4) {
  int outliers = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (channelDifference(gl[y * width + x], expected.getPixel32(x, y)) > tolerance) ++outliers;
    }
  }
  return outliers;
}

class GoldenWindow {
 public:
  // Does nothing without a display server (available() then answers false).
  static void open(int width, int height) {
    if (!std::getenv("DISPLAY")) return;
    SystemAllocations systemAllocations;
    app = new rt::Ref<host::Application>(rt::make<host::Application>(host::ApplicationOptions{false, true, 1}));
    host::WindowAttributes attributes;
    attributes.width = width;
    attributes.height = height;
    attributes.hidden = true;
    attributes.resizable = false;
    attributes.context.hardware = false;
    attributes.context.type = host::Window::kOpenGL;  // GL even where its renderer is a rasteriser
    attributes.context.depth = false;
    attributes.context.stencil = false;
    (*app)->createWindow(attributes);
    renderer = new display::GLRenderer();
  }
  static void close() {
    SystemAllocations systemAllocations;
    delete renderer;
    renderer = nullptr;
    delete app;
    app = nullptr;
  }
  static bool available() { return app != nullptr; }
  static void makeCurrent() { (*app)->window()->makeCurrent(); }
  // Puts `content` alone on a width × height stage, draws it over `background`
  // and reads the window back (straight ARGB, top row first).
  static std::vector<uint32_t> drawAlone(const rt::Ref<display::DisplayObject>& content, int width, int height,
                                         uint32_t background) {
    auto stage = rt::make<display::Stage>(width, height);
    stage->addChild(content);
    std::vector<uint32_t> pixels;
    {
      SystemAllocations systemAllocations;
      renderer->render(*stage, width, height, background);
      pixels = renderer->readPixels(width, height);
    }
    stage->removeChild(content);
    return pixels;
  }

  static inline rt::Ref<host::Application>* app = nullptr;
  static inline display::GLRenderer* renderer = nullptr;
};

// A suite that draws into one hidden Width x Height golden window: the window
// is opened once for the suite; a test is skipped without a display server,
// and otherwise finds the window's context current before Base's set-up runs.
// A derived SetUp goes on only when !IsSkipped().
template <class Base, int Width, int Height>
class GoldenWindowSuite : public Base {
 protected:
  static void SetUpTestSuite() { GoldenWindow::open(Width, Height); }
  static void TearDownTestSuite() { GoldenWindow::close(); }
  void SetUp() override {
    if (!GoldenWindow::available()) GTEST_SKIP() << "no display server (DISPLAY is not set)";
    GoldenWindow::makeCurrent();
    Base::SetUp();
  }
};

}  // namespace brindlekit::camera_test
