/*
 * Opens one window through SDL and shows frames in it, either through an OpenGL context or by
 * copying pixels to the window's own surface. Two pointers choose the path: with glContext_ set GL
 * draws, with native_ alone the surface does, and with neither the object only keeps its state.
 * Opening tries GL first unless "software" was asked for. Setters pass requests to SDL, while the
 * handle methods store a change and tell the application's listeners. For a surface window,
 * presentPixels has to fill the surface before swapBuffers shows it.
 */
#include "host/Window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "host/Application.h"
#include "host/FreedHeap.h"
#include "host/System.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "runtime/UserError.h"

namespace host {

Window::Window(Application& application, const WindowAttributes& attributes)
    : application_(&application),
      attributes_(attributes),
      width_(attributes.width),
      height_(attributes.height),
      x_(attributes.x.value_or(0)),
      y_(attributes.y.value_or(0)),
      fullscreen_(attributes.fullscreen) {
  // Headless, native_ stays null and the size and position copied from the attributes stand as
  // they are.
  if (!application.isHeadless()) openNative();
}

Window::~Window() { closeNative(); }

int Window::refreshRate() const {
  if (!native_) return 0;
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(native_, &mode) != 0) return 0;
  return mode.refresh_rate;
}

namespace {

// Leaves out SDL_WINDOW_OPENGL so that both ways of opening can share it; openWithGL adds that
// flag itself.
uint32_t windowFlags(const WindowAttributes& a) {
  uint32_t flags = 0;
  if (a.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (a.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (a.borderless) flags |= SDL_WINDOW_BORDERLESS;
  if (a.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (a.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  if (a.minimized) flags |= SDL_WINDOW_MINIMIZED;
  if (a.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  if (a.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  return flags;
}

// An attribute set that names no type is not a software request, so GL is tried first for it.
bool wantsSoftware(const ContextAttributes& c) { return c.type && *c.type == Window::kSoftware; }

// SDL reads these settings when the window and context are created, so they must be set before. A
// colorDepth of 16 asks for 5, 6 and 5 bits of red, green and blue without alpha, 24 for 8 bits
// each, and 32 adds 8 bits of alpha.
void requestContext(const ContextAttributes& c) {
  int channel = c.colorDepth >= 24 ? 8 : 5;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, c.colorDepth >= 24 ? 8 : 6);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, c.colorDepth >= 32 ? 8 : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, c.depth ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, c.stencil ? 8 : 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, c.hardware ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, c.antialiasing > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, c.antialiasing > 0 ? c.antialiasing : 0);
}

std::string glText(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  // glGetString returns null when no context is current, and a std::string cannot be built from
  // null.
  return text ? text : "unknown";
}

// What "-verbose" asks for: enough to tell which driver and GL the game got.
void reportContext(int width, int height) {
  const char* driver = SDL_GetCurrentVideoDriver();
  RT_TRACE("Window " + std::to_string(width) + " x " + std::to_string(height) + " on the video driver " +
           (driver ? driver : "unknown") + "; OpenGL " + glText(GL_VERSION) + " (" + glText(GL_RENDERER) + ", " +
           glText(GL_VENDOR) + ")");
}

}  // namespace

void Window::openNative() {
  keepFreedHeapForReuse();
  if (wantsSoftware(attributes_.context)) {
    openSoftware();
    return;
  }
  std::string reason;
  if (openWithGL(reason)) {
    if (attributes_.context.type) return;  // asked for GL by name: kept whatever draws it
    const std::string renderer = glText(GL_RENDERER);
    if (!isSoftwareRasteriser(renderer)) return;
    // Through a rasteriser on the CPU, GL costs more than the display layer's
    // own drawing into the window's pixels (about half the frame rate).
    RT_TRACE("OpenGL is drawn by a software rasteriser (" + renderer +
             "); the game draws without OpenGL instead, which is faster here (--window-type=opengl keeps OpenGL).");
    // The window was created for GL, so it is replaced, not reused. Closing also clears
    // glContext_, which the later methods test to take the surface path.
    closeNative();
    openSoftware();
    return;
  }
  // Without GL the game still runs: the display layer draws on the CPU.
  RT_TRACE("The game cannot get an OpenGL context (" + reason + "); it draws without OpenGL instead.");
  openSoftware();
}

bool Window::openWithGL(std::string& reason) {
  requestContext(attributes_.context);
  native_ = SDL_CreateWindow(attributes_.title.c_str(), attributes_.x.value_or(SDL_WINDOWPOS_CENTERED),
                             attributes_.y.value_or(SDL_WINDOWPOS_CENTERED), attributes_.width, attributes_.height,
                             windowFlags(attributes_) | SDL_WINDOW_OPENGL);
  if (native_) glContext_ = SDL_GL_CreateContext(native_);
  // glContext_ is still null when the window itself failed, so this one test covers both failures.
  // The error text is copied before closeNative, whose SDL calls could replace it.
  if (!glContext_) {
    reason = SDL_GetError();
    closeNative();
    return false;
  }
  // The swap interval and the GL strings read by reportContext belong to the current context, so
  // this comes first.
  SDL_GL_MakeCurrent(native_, glContext_);
  SDL_GL_SetSwapInterval(attributes_.context.vsync ? 1 : 0);
  readNativeState();
  if (System::verbose()) reportContext(width_, height_);
  return true;
}

void Window::openSoftware() {
  // The window's surface is its own pixels, copied to the display server as
  // they are. Left to choose, the video layer may put a GL texture behind the
  // surface (on a display whose GL is itself a software rasteriser, a second
  // rendering of every frame) in a window meant to draw without GL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  native_ = SDL_CreateWindow(attributes_.title.c_str(), attributes_.x.value_or(SDL_WINDOWPOS_CENTERED),
                             attributes_.y.value_or(SDL_WINDOWPOS_CENTERED), attributes_.width, attributes_.height,
                             windowFlags(attributes_));
  // This leaves through the constructor, so the destructor will not run; neither a window nor a
  // context is open here.
  if (!native_) throw rt::UserError(std::string("The game cannot open its window: ") + SDL_GetError() + ".");
  readNativeState();
  if (System::verbose()) {
    const char* driver = SDL_GetCurrentVideoDriver();
    RT_TRACE("Window " + std::to_string(width_) + " x " + std::to_string(height_) + " on the video driver " +
             (driver ? driver : "unknown") + ", drawn without OpenGL");
  }
}

// Replaces the requested size with the one SDL really gave, without raising a resize event. With
// GL the size is in pixels: a 1280 x 720 window on a display scaled by 2 can have a 2560 x 1440
// drawable.
void Window::readNativeState() {
  if (glContext_) {
    SDL_GL_GetDrawableSize(native_, &width_, &height_);
  } else {
    SDL_GetWindowSize(native_, &width_, &height_);
  }
  focused_ = (SDL_GetWindowFlags(native_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// The context goes before the window it draws into. Both pointers are cleared, so a second call,
// such as the destructor's after a failed opening, does nothing.
void Window::closeNative() {
  if (glContext_) SDL_GL_DeleteContext(glContext_);
  glContext_ = nullptr;
  if (native_) SDL_DestroyWindow(native_);
  native_ = nullptr;
}

void Window::resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (native_) {
    // The native window reports the new size through its own event.
    SDL_SetWindowSize(native_, width, height);
    return;
  }
  handleResized(width, height);
}

int Window::x() const {
  // The player can drag a native window and no handler here updates x_, so SDL is asked each time.
  if (!native_) return x_;
  int x = 0;
  SDL_GetWindowPosition(native_, &x, nullptr);
  return x;
}

int Window::y() const {
  if (!native_) return y_;
  int y = 0;
  SDL_GetWindowPosition(native_, nullptr, &y);
  return y;
}

void Window::move(int x, int y) {
  x_ = x;
  y_ = y;
  if (native_) SDL_SetWindowPosition(native_, x, y);
}

std::optional<Window::DisplaySize> Window::displaySize() const {
  if (!native_) return simulatedDisplay_;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(native_);
  // A negative index means SDL found no display, and is caught before it is used to ask for a
  // mode.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return std::nullopt;
  return DisplaySize{mode.w, mode.h};
}

void Window::setTitle(const std::string& title) {
  attributes_.title = title;
  if (native_) SDL_SetWindowTitle(native_, title.c_str());
}

void Window::setFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  // When SDL refuses the switch, the stored state stays as it was and no listener is told.
  if (native_ && SDL_SetWindowFullscreen(native_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  handleFullscreen(fullscreen);
}

void Window::makeCurrent() {
  if (glContext_) SDL_GL_MakeCurrent(native_, glContext_);
}

bool Window::isSoftwareRasteriser(std::string_view renderer) {
  std::string lower(renderer);
  // Lower case makes the match independent of spelling: "Software Rasterizer" matches the last
  // name. The unsigned char parameter matters because std::tolower is undefined for negative
  // values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}

const char* Window::contextType() const {
  // An open window answers with what it got, not what was asked for: after a fallback it says
  // "software".
  if (native_) return glContext_ ? kOpenGL : kSoftware;
  return wantsSoftware(attributes_.context) ? kSoftware : kOpenGL;
}

void Window::swapBuffers() {
  ++framesPresented_;
  if (!native_) return;
  if (glContext_) {
    SDL_GL_SwapWindow(native_);
  } else {
    SDL_UpdateWindowSurface(native_);
  }
}

void Window::presentPixels(const uint32_t* argb, int width, int height) {
  if (!native_ || glContext_ || !argb) return;
  // Asked for each frame: the surface is made anew when the window's size changes.
  SDL_Surface* surface = SDL_GetWindowSurface(native_);
  if (!surface || SDL_LockSurface(surface) != 0) return;
  // Only the overlap is copied. A 1280 x 720 frame on a 1000 x 800 surface gives 720 rows of 1000
  // pixels, and the lowest 80 rows of the surface are left untouched.
  const int rows = std::min(height, surface->h);
  const int columns = std::min(width, surface->w);
  const Uint32 format = surface->format->format;
  if (rows > 0 && columns > 0 && (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888)) {
    // The surface holds the same words (its fourth byte unused, or alpha):
    // rows are copied as they are, without the converter's per-pixel work.
    for (int y = 0; y < rows; ++y) {
      // The surface advances by its pitch in bytes, which may include padding, while the source
      // advances by the full frame width even when fewer columns are copied.
      std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                  argb + static_cast<std::size_t>(y) * width, static_cast<std::size_t>(columns) * 4);
    }
  } else if (rows > 0 && columns > 0) {
    SDL_ConvertPixels(columns, rows, SDL_PIXELFORMAT_ARGB8888, argb, width * 4, format, surface->pixels,
                      surface->pitch);
  }
  SDL_UnlockSurface(surface);
}

void Window::alert(const std::string& message, const std::string& title) {
  // Written first, so the text is out before a message box blocks.
  std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  if (native_ && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), native_) == 0) return;
  if (alertPresenter_) alertPresenter_(message, title);
}

void Window::handleResized(int width, int height) {
  // With GL the size passed in is replaced by the drawable's, keeping width_ and height_ in
  // pixels.
  if (glContext_) SDL_GL_GetDrawableSize(native_, &width, &height);
  if (width == width_ && height == height_) return;
  // Stored before the listeners run, so one that reads width() or height() sees the new size.
  width_ = width;
  height_ = height;
  application_->forEachListener([&](ApplicationListener& l) { l.onResize(width, height); });
}

void Window::handleFocus(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  application_->forEachListener([&](ApplicationListener& l) { focused ? l.onFocusIn() : l.onFocusOut(); });
}

// Unlike the two handlers above, this tells the listeners even when nothing changed; setFullscreen
// filters out repeats before calling it.
void Window::handleFullscreen(bool fullscreen) {
  fullscreen_ = fullscreen;
  attributes_.fullscreen = fullscreen;
  application_->forEachListener([&](ApplicationListener& l) { l.onFullscreen(fullscreen); });
}

}  // namespace host
