#pragma once
// What the GL benchmarks share: the sanitized-build switches and a hidden
// window with a software GL context.
//
// Sanitized smoke runs use Mesa's plain software driver: its LLVM-based one
// pairs allocations in ways the sanitizer rejects once a binary counts
// operator new. The plain driver rasterises on the calling thread, so those
// runs draw into a 1 × 1 viewport to keep the measured work the building and
// submitting.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "runtime/Error.h"

#include "host/Application.h"
#include "host/Window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define GL_BENCH_SANITIZED 1
#endif

namespace bench {

#ifdef GL_BENCH_SANITIZED
inline constexpr bool kSanitizedGL = true;
// The window system keeps process-lifetime allocations while a window opens
// and closes; the leak checker looks away for those calls only.
struct SystemAllocations {
  SystemAllocations() { __lsan_disable(); }
  ~SystemAllocations() { __lsan_enable(); }
};
#else
inline constexpr bool kSanitizedGL = false;
// Nothing to look away from; the destructor keeps a scope of it from
// reading as an unused variable.
struct SystemAllocations {
  ~SystemAllocations() {}
};
#endif

// The viewport side a benchmark draws into: the window's, or 1 in sanitized runs.
inline int benchViewport(int side) { return kSanitizedGL ? 1 : side; }

// An application with one hidden width × height window and a software GL
// context without vsync; call with the leak checker looking away.
inline rt::Ref<host::Application> openHiddenGLWindowOnce(int width, int height) {
  if (kSanitizedGL) setenv("GALLIUM_DRIVER", "softpipe", 0);
  auto app = rt::make<host::Application>(host::ApplicationOptions{false, true, 1});
  host::WindowAttributes attributes;
  attributes.width = width;
  attributes.height = height;
  attributes.hidden = true;
  attributes.resizable = false;
  attributes.context.vsync = false;
  attributes.context.hardware = false;
  attributes.context.type = host::Window::kOpenGL;  // GL even where its renderer is a rasteriser
  attributes.context.depth = false;
  attributes.context.stencil = false;
  app->createWindow(attributes);
  return app;
}

// A display server under load now and then refuses a new connection; a few
// tries a moment apart get a window, the last failure is passed on.
inline rt::Ref<host::Application> openHiddenGLWindow(int width, int height) {
  constexpr int kTries = 4;
  for (int attempt = 1;; ++attempt) {
    try {
      return openHiddenGLWindowOnce(width, height);
    } catch (const rt::Error&) {
      if (attempt == kTries) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  }
}

}  // namespace bench
