#pragma once
// The application object and its frame-paced event loop.
//
// One application exists at a time (`current`). It owns the window, the
// library preloader, the main-thread event queue and the worker pool, and it
// delivers every event to its listeners on the main thread:
//
//   per loop iteration: SDL events (input, window) -> queued worker results
//   per frame:          onUpdate(deltaMs) -> onRender() -> swap buffers
//
// Frames come at `frameRate` per second (120 unless set), paced by a
// high-resolution clock; each frame is shown as soon as it is drawn. Between
// frames the loop waits for events rather than spinning, reading the playing
// sounds' positions every millisecond meanwhile (see FrameWait).
//
// Headless applications (tests, tools) use SDL's dummy video driver and make
// no GL context. With a manual clock the caller drives time and frames by hand
// through `advanceFrame`, and `getTimer` reports exactly the driven time.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/ApplicationListener.h"
#include "host/Clock.h"
#include "host/EventQueue.h"
#include "host/FrameWait.h"
#include "host/WindowAttributes.h"
#include "runtime/Object.h"

union SDL_Event;

namespace host {

class Window;
class Preloader;
class WorkerPool;
class InputTranslator;

struct ApplicationOptions {
  bool headless = false;
  bool manualClock = false;
  int workerThreads = 2;
};

class Application : public rt::Object, private FrameWait::Steps {
 public:
  static constexpr double kDefaultFrameRate = 120.0;

  explicit Application(ApplicationOptions options = {});
  ~Application() override;

  // The live application, or null.
  static Application* current();

  // The application description ("build", "version", ...).
  std::map<std::string, std::string>& meta() { return meta_; }

  // Null until createWindow.
  Window* window() const { return window_.get(); }
  Window& createWindow(const WindowAttributes& attributes);

  Preloader& preloader() { return *preloader_; }
  EventQueue& eventQueue() { return eventQueue_; }
  WorkerPool& workers() { return *workers_; }
  bool isHeadless() const { return options_.headless; }
  // Whether time moves only when the caller drives it (tests).
  bool hasManualClock() const { return clock_.isManual(); }

  void addListener(ApplicationListener* listener);
  void removeListener(ApplicationListener* listener);

  double frameRate() const { return frameRate_; }
  // Rates at or below zero are ignored.
  void setFrameRate(double framesPerSecond);

  // Runs the event loop on the calling thread until `quit` (or a window
  // close); returns the exit code.
  int exec();
  // Makes exec return `code` after the current iteration.
  void quit(int code = 0);
  bool isRunning() const { return running_; }

  // One frame by hand: advances a manual clock by `elapsedMs`, pumps events
  // and queued results, then update and render.
  void advanceFrame(double elapsedMs);
  // Delivers pending SDL events and queued results without a frame.
  void pumpEvents();

  // How long after its update a frame reaches the screen (its drawing and
  // the buffer swap, which waits for the display's refresh when synced),
  // averaged over the recent frames; 0 on a clock driven by hand. Whatever
  // the screen adds after the swap (scan-out, the display's own processing)
  // is not seen here.
  double shownLeadMs() const { return shownLeadMs_; }
  // The same for the last frame alone: how far one frame's lead strays from
  // the mean is how far its notes stray from where they are seen.
  double lastShownLeadMs() const { return lastShownLeadMs_; }
  // When the frame being updated (or the last one) started, on this
  // application's clock: the moment shownLeadMs counts from.
  double frameStartMs() const { return lastFrameMs_; }
  static constexpr double kLongestShownLeadMs = 100;
  static constexpr int64_t kFramesBeforeLead = 10;
  static constexpr double kShownLeadWeight = 0.05;

  // Milliseconds since the application started.
  int getTimer() const;
  double timeMs() const { return clock_.nowMs(); }
  // When an input event stamped `sdlTimestamp` (SDL's milliseconds) happened,
  // on this application's clock: the moment the loop takes it off the queue,
  // moved back by how long SDL says it waited there when that is more than
  // SDL's own millisecond of rounding. A manual clock gives its own time.
  double eventTimeMs(uint32_t sdlTimestamp) const;

  // Raises the exit event; true when no listener cancelled it.
  bool dispatchExit(int code);
  // Delivers one SDL event (exposed so tests can inject synthetic input).
  void handleEvent(const SDL_Event& event);

  // Calls `f` on every listener in the order they were added. Listeners
  // removed during the call are skipped; ones added are called too. Does not
  // allocate, so it is safe on the per-frame path.
  template <class F>
  void forEachListener(F&& f) {
    ++dispatchDepth_;
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (ApplicationListener* l = listeners_[i]) f(*l);
    }
    if (--dispatchDepth_ == 0) compactListeners();
  }

 private:
  void compactListeners();
  // Updates, draws and shows a frame.
  void runFrame(double nowMs);
  // A frame updated at `updatedAtMs` was handed to the screen at `shownAtMs`.
  void noteShown(double updatedAtMs, double shownAtMs);
  void waitUntil(double targetMs);
  // The frame wait's steps on the real clock (see FrameWait).
  double nowMs() override { return clock_.nowMs(); }
  bool block(int ms) override;
  void sleep(double ms) override;
  bool sight() override;

  ApplicationOptions options_;
  Clock clock_;
  std::map<std::string, std::string> meta_;
  rt::Ref<Window> window_;
  std::unique_ptr<Preloader> preloader_;
  EventQueue eventQueue_;
  std::unique_ptr<WorkerPool> workers_;
  std::unique_ptr<InputTranslator> input_;
  std::vector<ApplicationListener*> listeners_;
  int dispatchDepth_ = 0;
  double frameRate_ = kDefaultFrameRate;
  double lastFrameMs_ = 0;
  bool running_ = false;
  double shownLeadMs_ = 0;
  double lastShownLeadMs_ = 0;
  int64_t framesShown_ = 0;
  bool sdlStarted_ = false;
  int exitCode_ = 0;
};

// Milliseconds since the current application started (since the first call
// when there is none), as a 32-bit int.
int getTimer();

}  // namespace host
