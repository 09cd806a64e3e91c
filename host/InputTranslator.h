#pragma once
// Turns SDL input and window events into ApplicationListener calls, and keeps
// the game controllers that are plugged in open.
#include <map>

#include "host/GamepadEvent.h"
#include "host/KeyboardEvent.h"
#include "host/SdlGameInputs.h"
#include "host/TouchEvent.h"
#include "host/X11EventTimes.h"

union SDL_Event;
struct SDL_TouchFingerEvent;
struct _SDL_GameController;

namespace host {

class Application;

class InputTranslator {
 public:
  explicit InputTranslator(Application& application);
  ~InputTranslator();
  InputTranslator(const InputTranslator&) = delete;
  InputTranslator& operator=(const InputTranslator&) = delete;

  // Returns true when the event was an input or window event it delivered.
  bool translate(const SDL_Event& event);

  static KeyboardEvent keyboardEventOf(const SDL_Event& event);
  // Brings the game-input devices' controls up to date; after the events.
  void sampleGameInputs() { gameInputs_.sample(); }
  // After a pump's events: lets the window system's clock be measured.
  void afterEvents(double nowMs);

 private:
  TouchEvent touchEventOf(const SDL_TouchFingerEvent& finger) const;
  void translateWindowEvent(const SDL_Event& event);
  void openController(int deviceIndex);
  void closeController(int instanceId);
  // When a key event happened: by the window system's time of it when it
  // has one, else by SDL's stamp.
  double keyTimeMs(const SDL_Event& event);

  Application& application_;
  std::map<int, _SDL_GameController*> controllers_;
  SdlGameInputs gameInputs_;
  X11EventTimes windowSystemTimes_;
};

}  // namespace host
