#pragma once
// What the application tells the layers above it. Everything is called on the
// main thread, from the event loop (or from Application::advanceFrame when a
// test drives frames by hand). Overrides pick the events they care about.
//
// Order inside one frame: pending input and window events, then the results
// queued by worker threads, then `onUpdate`, then `onRender`, then the
// application presents the frame.
#include "host/ExitEvent.h"
#include "host/GamepadEvent.h"
#include "host/KeyboardEvent.h"
#include "host/MouseEvent.h"
#include "host/TextInputEvent.h"
#include "host/TouchEvent.h"

namespace host {

class ApplicationListener {
 public:
  virtual ~ApplicationListener() = default;

  // Frame pacing: `deltaMs` is the time since the previous update.
  virtual void onUpdate(int deltaMs) {}
  virtual void onRender() {}

  virtual void onKeyDown(const KeyboardEvent& event) {}
  virtual void onKeyUp(const KeyboardEvent& event) {}
  virtual void onTextInput(const TextInputEvent& event) {}

  virtual void onMouseDown(const MouseEvent& event) {}
  virtual void onMouseUp(const MouseEvent& event) {}
  virtual void onMouseMove(const MouseEvent& event) {}
  virtual void onMouseWheel(const MouseEvent& event) {}
  // The pointer left the window.
  virtual void onMouseLeave() {}

  virtual void onTouchBegin(const TouchEvent& event) {}
  virtual void onTouchMove(const TouchEvent& event) {}
  virtual void onTouchEnd(const TouchEvent& event) {}

  virtual void onGamepadConnect(const GamepadEvent& event) {}
  virtual void onGamepadDisconnect(const GamepadEvent& event) {}
  virtual void onGamepadButtonDown(const GamepadEvent& event) {}
  virtual void onGamepadButtonUp(const GamepadEvent& event) {}
  virtual void onGamepadAxis(const GamepadEvent& event) {}

  // Keyboard focus of the window (the stage's "activate"/"deactivate").
  virtual void onFocusIn() {}
  virtual void onFocusOut() {}
  // The window was restored / minimised.
  virtual void onActivate() {}
  virtual void onDeactivate() {}
  // New drawable size of the window in pixels.
  virtual void onResize(int width, int height) {}
  virtual void onFullscreen(bool fullscreen) {}
  // The user asked to close the window (the loop then ends with code 0).
  virtual void onWindowClose() {}
  // Raised by System::exit; call event.preventDefault() to keep running.
  virtual void onExit(ExitEvent& event) {}
};

}  // namespace host
