/*
 * Turns SDL events into the host's own event structs and hands them to the application's
 * listeners. translate first offers an event to windowSystemTimes_, then picks the conversion by
 * type; the result tells whether the event was dealt with. Joystick arrivals and removals and
 * controller buttons also go to gameInputs_. Opened controllers stay in controllers_, keyed by
 * instance id, until they are removed or the translator is destroyed.
 */
#include "host/InputTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "host/Application.h"
#include "host/KeyCodes.h"
#include "host/Window.h"

namespace host {

namespace {

// Buttons other than middle and right, extra side buttons included, count as left.
MouseButton mouseButtonOf(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_MIDDLE: return MouseButton::MIDDLE;
    case SDL_BUTTON_RIGHT: return MouseButton::RIGHT;
    default: return MouseButton::LEFT;
  }
}

MouseEvent mouseButtonEvent(const SDL_MouseButtonEvent& e) {
  MouseEvent out;
  out.x = e.x;
  out.y = e.y;
  out.button = mouseButtonOf(e.button);
  out.clickCount = e.clicks;
  return out;
}

// The raw range is lopsided, so each sign has its own divisor: -32768 gives -1, 32767 gives 1 and
// -16384 gives -0.5.
double axisValue(int16_t raw) {
  // Scale into -1..1 without exceeding it at the negative end.
  return raw < 0 ? raw / 32768.0 : raw / 32767.0;
}

}  // namespace

InputTranslator::InputTranslator(Application& application) : application_(application) {}

InputTranslator::~InputTranslator() {
  // Closes what is still connected; closeController has already taken removed ones out of the map.
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

// Modifiers come from the event, not from the keyboard's present state, so a key that waited in
// the queue keeps those of its own moment. The time is left for the caller to fill in.
KeyboardEvent InputTranslator::keyboardEventOf(const SDL_Event& event) {
  const SDL_KeyboardEvent& k = event.key;
  uint16_t mod = k.keysym.mod;
  KeyboardEvent out;
  out.keyCode = KeyCodes::fromSdlKey(k.keysym.sym);
  out.location = KeyCodes::locationOf(k.keysym.sym);
  out.shiftKey = (mod & KMOD_SHIFT) != 0;
  out.ctrlKey = (mod & KMOD_CTRL) != 0;
  out.altKey = (mod & KMOD_ALT) != 0;
  out.metaKey = (mod & KMOD_GUI) != 0;
  out.capsLock = (mod & KMOD_CAPS) != 0;
  out.numLock = (mod & KMOD_NUM) != 0;
  // Needs shiftKey and capsLock, so it has to follow their assignments.
  out.charCode = KeyCodes::charCodeOf(k.keysym.sym, out.shiftKey, out.capsLock);
  out.repeat = k.repeat != 0;
  return out;
}

TouchEvent InputTranslator::touchEventOf(const SDL_TouchFingerEvent& finger) const {
  // Finger positions come normalised to the window (0 to 1).
  Window* window = application_.window();
  TouchEvent e;
  e.id = static_cast<int32_t>(finger.fingerId);
  // A finger at 0.25 in a window 800 wide gives x = 200; without a window both coordinates are 0.
  e.x = finger.x * (window ? window->width() : 0);
  e.y = finger.y * (window ? window->height() : 0);
  return e;
}

void InputTranslator::afterEvents(double nowMs) {
  Window* window = application_.window();
  windowSystemTimes_.probeIfDue(nowMs, window ? window->native() : nullptr, application_);
}

// Prefers the window system's time for the key and falls back to SDL's timestamp, converted by the
// application.
double InputTranslator::keyTimeMs(const SDL_Event& event) {
  const double byWindowSystem = windowSystemTimes_.takeKeyTimeMs();
  const double now = application_.timeMs();
  // A clock driven by hand keeps its own time; a date is never ahead of now.
  if (std::isnan(byWindowSystem) || application_.hasManualClock()) return application_.eventTimeMs(event.key.timestamp);
  // With now at 1000, a time of 1005 becomes 1000. NaN had to be sorted out before, as std::min
  // would return it here.
  return std::min(byWindowSystem, now);
}

bool InputTranslator::translate(const SDL_Event& event) {
  // An event taken here goes no further and reaches no listener from this method.
  if (windowSystemTimes_.take(event, application_.timeMs())) return true;
  switch (event.type) {
    case SDL_KEYDOWN: {
      KeyboardEvent e = keyboardEventOf(event);
      // Auto-repeated presses are passed on too, told apart by the repeat flag.
      e.timeMs = keyTimeMs(event);
      application_.forEachListener([&](ApplicationListener& l) { l.onKeyDown(e); });
      return true;
    }
    case SDL_KEYUP: {
      KeyboardEvent e = keyboardEventOf(event);
      e.timeMs = keyTimeMs(event);
      application_.forEachListener([&](ApplicationListener& l) { l.onKeyUp(e); });
      return true;
    }
    case SDL_TEXTINPUT: {
      TextInputEvent e{event.text.text};
      application_.forEachListener([&](ApplicationListener& l) { l.onTextInput(e); });
      return true;
    }
    case SDL_MOUSEBUTTONDOWN: {
      MouseEvent e = mouseButtonEvent(event.button);
      application_.forEachListener([&](ApplicationListener& l) { l.onMouseDown(e); });
      return true;
    }
    case SDL_MOUSEBUTTONUP: {
      MouseEvent e = mouseButtonEvent(event.button);
      application_.forEachListener([&](ApplicationListener& l) { l.onMouseUp(e); });
      return true;
    }
    case SDL_MOUSEMOTION: {
      MouseEvent e;
      e.x = event.motion.x;
      e.y = event.motion.y;
      application_.forEachListener([&](ApplicationListener& l) { l.onMouseMove(e); });
      return true;
    }
    case SDL_MOUSEWHEEL: {
      MouseEvent e;
      // With flipped ("natural") scrolling SDL reports the opposite sign, so a y of 1 becomes -1
      // and listeners see one convention.
      int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      e.deltaX = event.wheel.x * flip;
      e.deltaY = event.wheel.y * flip;
      int x = 0, y = 0;
      // The pointer position is the one SDL holds now, which gives wheel events coordinates like
      // the other mouse events.
      SDL_GetMouseState(&x, &y);
      e.x = x;
      e.y = y;
      application_.forEachListener([&](ApplicationListener& l) { l.onMouseWheel(e); });
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      TouchEvent e = touchEventOf(event.tfinger);
      application_.forEachListener([&](ApplicationListener& l) {
        if (event.type == SDL_FINGERDOWN) l.onTouchBegin(e);
        else if (event.type == SDL_FINGERMOTION) l.onTouchMove(e);
        else l.onTouchEnd(e);
      });
      return true;
    }
    case SDL_JOYDEVICEADDED:
      // On arrival SDL puts a device index in this field, on removal an instance id. The two must
      // not be mixed up; the same holds for the controller events below.
      gameInputs_.open(event.jdevice.which);
      return true;
    case SDL_JOYDEVICEREMOVED:
      gameInputs_.close(event.jdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      openController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      closeController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      const double atMs = application_.eventTimeMs(event.cbutton.timestamp);
      // Comes before the range test, so gameInputs_ also hears of buttons for which GamepadButton
      // has no value.
      gameInputs_.buttonEvent(event.cbutton.which, event.cbutton.button, down, atMs);
      // GamepadButton ends at DPAD_RIGHT, which is 14; button 15, for instance, stops here and is
      // not announced to listeners.
      if (event.cbutton.button > SDL_CONTROLLER_BUTTON_DPAD_RIGHT) return true;
      GamepadEvent e;
      e.id = event.cbutton.which;
      // The cast relies on GamepadButton listing its values in SDL's order, from A = 0; the axis
      // cast below relies on the same for GamepadAxis.
      e.button = static_cast<GamepadButton>(event.cbutton.button);
      e.value = down ? 1 : 0;
      e.timeMs = atMs;
      application_.forEachListener([&](ApplicationListener& l) {
        down ? l.onGamepadButtonDown(e) : l.onGamepadButtonUp(e);
      });
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      GamepadEvent e;
      e.id = event.caxis.which;
      e.axis = static_cast<GamepadAxis>(event.caxis.axis);
      // Triggers report 0 to 32767 and so come out as 0 to 1. The event's time stays NaN, as it is
      // set just for buttons.
      e.value = axisValue(event.caxis.value);
      application_.forEachListener([&](ApplicationListener& l) { l.onGamepadAxis(e); });
      return true;
    }
    case SDL_WINDOWEVENT:
      // Counts as handled even if translateWindowEvent ignores that kind of window event.
      translateWindowEvent(event);
      return true;
    default:
      return false;
  }
}

void InputTranslator::translateWindowEvent(const SDL_Event& event) {
  Window* window = application_.window();
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // SDL sends this for size changes made by the user and by the program; data1 is the width
      // and data2 the height.
      if (window) window->handleResized(event.window.data1, event.window.data2);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (window) window->handleFocus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (window) window->handleFocus(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // Minimising and restoring drive deactivation here, while focus changes go to the window.
      application_.forEachListener([](ApplicationListener& l) { l.onDeactivate(); });
      break;
    case SDL_WINDOWEVENT_RESTORED:
      application_.forEachListener([](ApplicationListener& l) { l.onActivate(); });
      break;
    case SDL_WINDOWEVENT_LEAVE:
      application_.forEachListener([](ApplicationListener& l) { l.onMouseLeave(); });
      break;
    case SDL_WINDOWEVENT_CLOSE:
      // Listeners hear of the closing before the application is told to quit.
      application_.forEachListener([](ApplicationListener& l) { l.onWindowClose(); });
      application_.quit(0);
      break;
    default:
      break;
  }
}

// The index is just a position in SDL's present device list; the lasting instance id can be read
// once the controller is open.
void InputTranslator::openController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
  int id = SDL_JoystickInstanceID(joystick);
  if (controllers_.count(id)) {
    // SDL counts the opens of a controller, so this close gives back the extra one and leaves the
    // stored handle open.
    SDL_GameControllerClose(controller);
    return;
  }
  controllers_[id] = controller;
  GamepadEvent e;
  e.id = id;
  const char* name = SDL_GameControllerName(controller);
  // SDL may return null for the name, from which a std::string cannot be built.
  e.name = name ? name : "";
  // The GUID text is 32 hex digits and a closing zero, which fits.
  char guid[64] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof guid);
  e.guid = guid;
  application_.forEachListener([&](ApplicationListener& l) { l.onGamepadConnect(e); });
}

void InputTranslator::closeController(int instanceId) {
  auto it = controllers_.find(instanceId);
  // Removals of controllers that were not opened here are ignored, so listeners get no disconnect
  // for an id missing from the map.
  if (it == controllers_.end()) return;
  SDL_GameControllerClose(it->second);
  controllers_.erase(it);
  GamepadEvent e;
  // The id alone identifies the controller here; name and guid stay empty.
  e.id = instanceId;
  application_.forEachListener([&](ApplicationListener& l) { l.onGamepadDisconnect(e); });
}

}  // namespace host
