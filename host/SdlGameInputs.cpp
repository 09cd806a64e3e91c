#include "host/SdlGameInputs.h"

#include <SDL.h>

#include <algorithm>

#include "host/GameInput.h"

namespace host {

SdlGameInputs::~SdlGameInputs() {
  while (!devices_.empty()) close(devices_.back()->instanceId());
}

void SdlGameInputs::open(int deviceIndex) {
  // Face buttons by place, not by the letters printed on them: the bottom
  // one is A on every pad, as the model mappings number them (a Nintendo
  // pad's B sits where an Xbox pad's A does). Read when a pad is opened.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  const bool known = std::any_of(devices_.begin(), devices_.end(), [id](const auto& d) { return d->instanceId() == id; });
  if (id < 0 || known) return;
  rt::Ref<SdlGameInputDevice> device = SdlGameInputDevice::open(deviceIndex);
  if (!device) return;
  devices_.push_back(device);
  device->sample();
  GameInput::shared()->addDevice(device);
}

void SdlGameInputs::close(int instanceId) {
  auto it = std::find_if(devices_.begin(), devices_.end(), [instanceId](const auto& d) { return d->instanceId() == instanceId; });
  if (it == devices_.end()) return;
  const rt::Ref<SdlGameInputDevice> device = *it;
  devices_.erase(it);
  GameInput::shared()->removeDevice(device.get());
  device->close();
}

void SdlGameInputs::buttonEvent(int instanceId, int button, bool down, double atMs) {
  for (const auto& device : devices_) {
    if (device->instanceId() == instanceId) device->buttonEvent(button, down, atMs);
  }
}

void SdlGameInputs::sample() {
  for (const auto& device : devices_) device->sample();
}

}  // namespace host
