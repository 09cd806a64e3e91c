#pragma once
// The application's one window and its OpenGL context.
//
// A window whose GL context cannot be made (or that was asked for the
// "software" context type) draws without GL: the display layer renders each
// frame on the CPU and hands the pixels to presentPixels, which copies them
// to the window's own surface. The fallback is reported once in the log.
// A window that names no context type draws without GL as well when the GL
// it got is a software rasteriser (said once in the log): on the CPU the
// display layer's own drawing is faster. Naming "opengl" keeps GL.
//
// A window made by a headless application has no native window and no GL
// context: it keeps its size, title and flags so that the layers above can run
// unchanged in tests. Size changes then take effect at once and raise the
// resize event like a real window would.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/WindowAttributes.h"
#include "runtime/Object.h"

struct SDL_Window;

namespace host {

class Application;

class Window : public rt::Object {
 public:
  Window(Application& application, const WindowAttributes& attributes);
  ~Window() override;

  const WindowAttributes& attributes() const { return attributes_; }
  Application& application() const { return *application_; }
  bool isHeadless() const { return native_ == nullptr; }
  // SDL's window; null while headless or closed.
  SDL_Window* native() const { return native_; }

  // Size of the drawable area in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  void resize(int width, int height);

  // Position of the window's top-left corner on the desktop.
  int x() const;
  int y() const;
  void move(int x, int y);

  // The current display mode of the display that shows the window; none
  // when there is no display (a headless window that simulates none).
  struct DisplaySize {
    int width = 0;
    int height = 0;
  };
  std::optional<DisplaySize> displaySize() const;
  // Headless windows only: the display they report being shown on.
  void simulateDisplay(int width, int height) { simulatedDisplay_ = DisplaySize{width, height}; }

  const std::string& title() const { return attributes_.title; }
  void setTitle(const std::string& title);

  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool fullscreen);

  bool hasFocus() const { return focused_; }
  // Refresh rate in Hz of the display showing the window; 0 when unknown
  // (headless, or the display reports none).
  int refreshRate() const;
  int background() const { return attributes_.context.background; }

  // The render context's type: "opengl" when the window draws through GL,
  // "software" when it has no GL context. A headless window answers what its
  // attributes asked for ("opengl" unless "software" was), so the layers
  // above choose the same render path as a real window would.
  static constexpr const char* kOpenGL = "opengl";
  static constexpr const char* kSoftware = "software";
  const char* contextType() const;
  // Whether a GL_RENDERER string names one of Mesa's software rasterisers
  // (llvmpipe, softpipe, swrast).
  static bool isSoftwareRasteriser(std::string_view renderer);
  bool hasGLContext() const { return glContext_ != nullptr; }

  // Makes the GL context current / shows the frame just drawn. No-ops headless.
  void makeCurrent();
  void swapBuffers();
  // Software windows: copies a frame of straight ARGB pixels (top row first,
  // `width` × `height`, cut to the window's size) to the window's surface;
  // swapBuffers shows it. Does nothing on a GL or headless window.
  void presentPixels(const uint32_t* argb, int width, int height);
  // Frames handed to swapBuffers so far (headless ones too).
  int framesPresented() const { return framesPresented_; }

  // Tells the player: the line "<title>: <message>" goes to standard error,
  // then the system's blocking message box shows it. Where the system has
  // none (headless, or no message system on the desktop) the presenter set
  // below shows it instead, when there is one.
  void alert(const std::string& message, const std::string& title);
  using AlertPresenter = std::function<void(const std::string& message, const std::string& title)>;
  // Who shows alerts the system cannot (the stage's host draws them in the
  // window); null for none.
  void setAlertPresenter(AlertPresenter presenter) { alertPresenter_ = std::move(presenter); }

  // Called by the application's event pump.
  void handleResized(int width, int height);
  void handleFocus(bool focused);
  void handleFullscreen(bool fullscreen);

 private:
  AlertPresenter alertPresenter_;
  void openNative();
  // The window and its GL context; false (nothing left open) when either
  // cannot be made, with the reason in `reason`.
  bool openWithGL(std::string& reason);
  // The window alone, drawn through its surface.
  void openSoftware();
  void readNativeState();
  void closeNative();

  Application* application_;
  WindowAttributes attributes_;
  SDL_Window* native_ = nullptr;
  void* glContext_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int x_ = 0;
  int y_ = 0;
  std::optional<DisplaySize> simulatedDisplay_;
  bool fullscreen_ = false;
  bool focused_ = true;
  int framesPresented_ = 0;
};

}  // namespace host
