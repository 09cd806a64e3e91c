/*
 * Copies the state of one SDL pad into numbered controls. `open` chooses the controller or the
 * plain joystick path once, and whichever pointer is set then decides which sampler runs. Button
 * events and samples write to the same control slots through `store`, so both must number the
 * buttons alike.
 */
#include "host/SdlGameInputDevice.h"

#include <SDL.h>

namespace host {

namespace {

// A raw -32768 gives -1.0 and 32767 gives 1.0; dividing both by 32767 would put the low end at
// about -1.00003.
double stickValue(int16_t raw) {
  // Into -1..1 without passing it at the negative end.
  return raw < 0 ? raw / 32768.0 : raw / 32767.0;
}

// Controls of a plain joystick: its axes, buttons and four per hat.
int32_t joystickControls(SDL_Joystick* joystick) {
  // SDL reports a failed count as a negative number, which is taken as zero below so it cannot
  // shrink the total. Two axes, ten buttons and one hat make 2 + 10 + 4 = 16 controls.
  const int axes = SDL_JoystickNumAxes(joystick);
  const int buttons = SDL_JoystickNumButtons(joystick);
  const int hats = SDL_JoystickNumHats(joystick);
  return (axes > 0 ? axes : 0) + (buttons > 0 ? buttons : 0) + 4 * (hats > 0 ? hats : 0);
}

}  // namespace

rt::Ref<SdlGameInputDevice> SdlGameInputDevice::open(int deviceIndex) {
  if (SDL_IsGameController(deviceIndex)) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return nullptr;
    const char* name = SDL_GameControllerName(controller);
    // The joystick passed here belongs to the controller and serves to read the instance id. The
    // name may be null, which std::string must not be given.
    return rt::make<SdlGameInputDevice>(name ? name : "", kControllerAxes + kControllerButtons, controller,
                                        SDL_GameControllerGetJoystick(controller));
  }
  SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
  if (!joystick) return nullptr;
  const char* name = SDL_JoystickName(joystick);
  return rt::make<SdlGameInputDevice>(name ? name : "", joystickControls(joystick), nullptr, joystick);
}

SdlGameInputDevice::SdlGameInputDevice(std::string name, int32_t numControls, _SDL_GameController* controller,
                                       _SDL_Joystick* joystick)
    : GameInputDevice(std::move(name), numControls), controller_(controller), joystick_(joystick) {
  // Read once, so the id can still be asked for after `close`.
  instanceId_ = joystick_ ? SDL_JoystickInstanceID(joystick_) : -1;
}

SdlGameInputDevice::~SdlGameInputDevice() { close(); }

void SdlGameInputDevice::close() {
  // Closing a controller also closes its joystick, so just one of the two is closed here.
  if (controller_) {
    SDL_GameControllerClose(controller_);
  } else if (joystick_) {
    SDL_JoystickClose(joystick_);
  }
  // Cleared so that the destructor's own call after an explicit `close`, or a late `sample`, does
  // nothing.
  controller_ = nullptr;
  joystick_ = nullptr;
}

void SdlGameInputDevice::sample() {
  if (controller_) {
    sampleController();
  } else if (joystick_) {
    sampleJoystick();
  }
}

void SdlGameInputDevice::buttonEvent(int button, bool down, double atMs) {
  if (!controller_ || button < 0 || button >= kControllerButtons) return;
  store(static_cast<size_t>(kControllerAxes + button), down ? 1.0 : 0.0, atMs);
}

void SdlGameInputDevice::sampleController() {
  // Sampled right after the events are taken off the queue: a change dates
  // from now. The buttons' events came first, at their own times, so a
  // button sampled here has the value they left (a missed event is caught).
  const double now = nowMs();
  for (int axis = 0; axis < kControllerAxes; ++axis) {
    store(static_cast<size_t>(axis),
          stickValue(SDL_GameControllerGetAxis(controller_, static_cast<SDL_GameControllerAxis>(axis))), now);
  }
  for (int button = 0; button < kControllerButtons; ++button) {
    store(static_cast<size_t>(kControllerAxes + button),
          SDL_GameControllerGetButton(controller_, static_cast<SDL_GameControllerButton>(button)) ? 1.0 : 0.0, now);
  }
}

void SdlGameInputDevice::sampleJoystick() {
  const double now = nowMs();
  // `next` runs on through all three loops. The number of controls was fixed at construction, so
  // each loop also stops at that size.
  size_t next = 0;
  const int axes = SDL_JoystickNumAxes(joystick_);
  for (int axis = 0; axis < axes && next < controls_.size(); ++axis) {
    store(next++, stickValue(SDL_JoystickGetAxis(joystick_, axis)), now);
  }
  const int buttons = SDL_JoystickNumButtons(joystick_);
  for (int button = 0; button < buttons && next < controls_.size(); ++button) {
    store(next++, SDL_JoystickGetButton(joystick_, button) ? 1.0 : 0.0, now);
  }
  const int hats = SDL_JoystickNumHats(joystick_);
  // A hat gets all four of its slots or none.
  for (int hat = 0; hat < hats && next + 4 <= controls_.size(); ++hat) {
    const Uint8 position = SDL_JoystickGetHat(joystick_, hat);
    // The position is a bit mask, so a diagonal sets two controls: up and right together store 1,
    // 0, 0, 1.
    for (Uint8 direction : {SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT}) {
      store(next++, (position & direction) ? 1.0 : 0.0, now);
    }
  }
}

}  // namespace host
