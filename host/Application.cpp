#include "host/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "host/AudioDevice.h"
#include "host/ExitSignals.h"
#include "host/InputTranslator.h"
#include "host/Preloader.h"
#include "host/Window.h"
#include "host/WorkerPool.h"
#include "runtime/Error.h"
#include "runtime/UserError.h"

namespace host {

namespace {

Application* gCurrent = nullptr;

// An event older than this on SDL's count is taken as stamped on another
// clock (a synthetic event) and dated when it is taken off the queue.
constexpr uint32_t kMostTrustedEventAgeMs = 1000;

constexpr const char kNoDisplay[] = "The game cannot open its window: no display was found";
constexpr const char kStartInASession[] = "Start it inside a graphical session (X11 or Wayland).";

bool environmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0];
}

// Without a display server to talk to, the video drivers SDL tries first
// print their own complaints before SDL falls back to a driver that shows
// nothing; asking first gives the one plain message instead.
void requireDisplayServer() {
  if (environmentSet("SDL_VIDEODRIVER") || environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY")) return;
  throw rt::UserError(std::string(kNoDisplay) + " (neither DISPLAY nor WAYLAND_DISPLAY is set). " +
                      kStartInASession);
}

// What could not be reached, by the variables that name it: a DISPLAY that
// names a server nobody answers on is a different fault from none at all.
std::string unreachableDisplays() {
  std::string named;
  if (environmentSet("WAYLAND_DISPLAY")) named = "the Wayland display \"" + std::string(std::getenv("WAYLAND_DISPLAY")) + "\"";
  if (environmentSet("DISPLAY")) {
    if (!named.empty()) named += " nor ";
    named += "the X display \"" + std::string(std::getenv("DISPLAY")) + "\" (DISPLAY)";
  }
  if (named.empty()) return kNoDisplay;
  const bool both = named.find(" nor ") != std::string::npos;
  return std::string("The game cannot open its window: ") + (both ? "neither " : "") + named +
         (both ? " could be opened" : " could not be opened");
}

bool startSdl(bool headless) {
  if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (!headless) requireDisplayServer();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (!headless) throw rt::UserError(unreachableDisplays() + " (" + SDL_GetError() + "). " + kStartInASession);
    throw rt::Error(std::string("Could not start the platform layer: ") + SDL_GetError());
  }
  // A windowed application on a driver that shows nothing would run unseen.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string driverName = driver ? driver : "";
  if (!headless && (driverName == "dummy" || driverName == "offscreen" || driverName.empty())) {
    SDL_Quit();
    throw rt::UserError(unreachableDisplays() + " (the only video driver left is \"" + driverName + "\"). " +
                        kStartInASession);
  }
  // Controllers are optional: a machine without them must still start.
  // Headless runs have them too, so tests can plug in virtual pads.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  return true;
}

}  // namespace

Application::Application(ApplicationOptions options)
    : options_(options), clock_(options.manualClock), preloader_(std::make_unique<Preloader>()) {
  if (gCurrent) throw rt::Error("An application is already running");
  sdlStarted_ = startSdl(options.headless);
  workers_ = std::make_unique<WorkerPool>(eventQueue_, options.workerThreads);
  input_ = std::make_unique<InputTranslator>(*this);
  gCurrent = this;
}

Application::~Application() {
  // Workers first: their results may refer to objects owned here.
  workers_.reset();
  eventQueue_.drain();
  input_.reset();
  window_ = nullptr;
  if (sdlStarted_) SDL_Quit();
  if (gCurrent == this) gCurrent = nullptr;
}

Application* Application::current() { return gCurrent; }

Window& Application::createWindow(const WindowAttributes& attributes) {
  if (window_) throw rt::Error("The application already has a window");
  window_ = rt::make<Window>(*this, attributes);
  if (attributes.frameRate && *attributes.frameRate > 0) frameRate_ = *attributes.frameRate;
  return *window_;
}

void Application::addListener(ApplicationListener* listener) {
  if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
  listeners_.push_back(listener);
}

void Application::removeListener(ApplicationListener* listener) {
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  // While dispatching, indices must stay valid: blank the slot, compact later.
  if (dispatchDepth_ > 0) {
    *it = nullptr;
  } else {
    listeners_.erase(it);
  }
}

void Application::compactListeners() {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

void Application::setFrameRate(double framesPerSecond) {
  if (framesPerSecond > 0 && std::isfinite(framesPerSecond)) frameRate_ = framesPerSecond;
}

int Application::exec() {
  running_ = true;
  exitCode_ = 0;
  double nextFrameMs = clock_.nowMs();
  lastFrameMs_ = nextFrameMs;
  while (running_) {
    pumpEvents();
    if (!running_) break;
    double periodMs = 1000.0 / frameRate_;
    if (clock_.isManual()) clock_.advance(periodMs);
    double now = clock_.nowMs();
    if (now + 1e-6 < nextFrameMs) {
      // The wait ends early on any event, which the next turn takes.
      waitUntil(nextFrameMs);
      continue;
    }
    runFrame(now);
    nextFrameMs += periodMs;
    // After a stall, start counting again from now instead of rushing
    // through the missed frames.
    if (nextFrameMs < now) nextFrameMs = now + periodMs;
  }
  return exitCode_;
}

void Application::quit(int code) {
  exitCode_ = code;
  running_ = false;
}

void Application::advanceFrame(double elapsedMs) {
  clock_.advance(elapsedMs);
  pumpEvents();
  runFrame(clock_.nowMs());
}

void Application::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
  input_->sampleGameInputs();
  input_->afterEvents(clock_.nowMs());
  eventQueue_.drain();
  // A quit signal ends the game as closing its window does.
  if (ExitSignals::requested() && running_) {
    forEachListener([](ApplicationListener& l) { l.onWindowClose(); });
    quit(0);
  }
}

void Application::handleEvent(const SDL_Event& event) {
  if (input_->translate(event)) return;
  if (event.type == SDL_QUIT) {
    forEachListener([](ApplicationListener& l) { l.onWindowClose(); });
    quit(0);
  }
}

void Application::runFrame(double nowMs) {
  int deltaMs = static_cast<int>(std::lround(nowMs - lastFrameMs_));
  lastFrameMs_ = nowMs;
  // Streams are fed and sound completions delivered before the game updates.
  AudioDevice::updateIfOpen();
  forEachListener([deltaMs](ApplicationListener& l) { l.onUpdate(deltaMs); });
  forEachListener([](ApplicationListener& l) { l.onRender(); });
  // Shown as soon as it is drawn: holding it back for the next update would
  // show every frame a frame late.
  if (window_) window_->swapBuffers();
  noteShown(nowMs, clock_.nowMs());
}

void Application::noteShown(double updatedAtMs, double shownAtMs) {
  const double leadMs = std::clamp(shownAtMs - updatedAtMs, 0.0, kLongestShownLeadMs);
  lastShownLeadMs_ = leadMs;
  // The first frames (a context made, shaders built) are no guide: the mean
  // starts from the frames after them and follows slow changes.
  ++framesShown_;
  if (framesShown_ <= kFramesBeforeLead) return;
  const double weight = std::max(kShownLeadWeight, 1.0 / static_cast<double>(framesShown_ - kFramesBeforeLead));
  shownLeadMs_ += weight * (leadMs - shownLeadMs_);
}

void Application::waitUntil(double targetMs) { FrameWait::until(targetMs, *this); }

bool Application::block(int ms) {
  // Wake early for input (windowed) or worker results (headless).
  if (options_.headless) {
    eventQueue_.waitFor(ms);
    return !eventQueue_.empty();
  }
  return SDL_WaitEventTimeout(nullptr, ms) == 1;
}

void Application::sleep(double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); }

bool Application::sight() { return AudioDevice::sightIfOpen(); }

int Application::getTimer() const { return static_cast<int>(clock_.nowMs()); }

double Application::eventTimeMs(uint32_t sdlTimestamp) const {
  const double now = clock_.nowMs();
  if (clock_.isManual() || sdlTimestamp == 0) return now;
  // Both counts are whole milliseconds, so an age of one says nothing; an
  // event that sat longer (the loop was busy with a frame) happened earlier.
  // Unsigned subtraction keeps the age right across SDL's 49-day wrap.
  const uint32_t age = SDL_GetTicks() - sdlTimestamp;
  if (age <= 1 || age > kMostTrustedEventAgeMs) return now;
  return now - age;
}

bool Application::dispatchExit(int code) {
  ExitEvent event;
  event.code = code;
  forEachListener([&](ApplicationListener& l) { l.onExit(event); });
  return !event.cancelled;
}

int getTimer() {
  if (Application* app = Application::current()) return app->getTimer();
  static const Clock processClock;
  return static_cast<int>(processClock.nowMs());
}

}  // namespace host
