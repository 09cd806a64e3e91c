/*
 * Keeps the device list and tells listeners of changes. addDevice and removeDevice alter the list
 * first and then go through announce, which counts its nesting so that listeners can be added or
 * removed from inside a callback. Listeners are raw pointers and aren't owned, so each must be
 * removed before it is destroyed.
 */
#include "host/GameInput.h"

#include <algorithm>

namespace host {

const rt::Ref<GameInput>& GameInput::shared() {
  static const rt::Ref<GameInput> instance = rt::make<GameInput>();
  return instance;
}

GameInputDevice* GameInput::getDeviceAt(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= devices_.size()) return nullptr;
  return devices_[static_cast<size_t>(index)].get();
}

int32_t GameInput::addDevice(const rt::Ref<GameInputDevice>& device) {
  if (!device) return -1;
  auto listed = std::find(devices_.begin(), devices_.end(), device);
  if (listed != devices_.end()) return static_cast<int32_t>(listed - devices_.begin());
  auto free = std::find(devices_.begin(), devices_.end(), nullptr);
  // With no free place the list grows by one. From [A, B], removing A leaves [null, B], and the
  // next device gets index 0.
  if (free == devices_.end()) free = devices_.insert(devices_.end(), nullptr);
  *free = device;
  const auto index = static_cast<int32_t>(free - devices_.begin());
  // Keeps the device alive if a listener removes it during the announcement.
  const rt::Ref<GameInputDevice> held = device;
  announce([&](GameInputListener& l) { l.onDeviceAdded(*held); });
  return index;
}

void GameInput::removeDevice(GameInputDevice* device) {
  if (!device) return;
  auto listed = std::find_if(devices_.begin(), devices_.end(), [device](const auto& d) { return d.get() == device; });
  if (listed == devices_.end()) return;
  // Held through the announcement: the list lets go of it first.
  const rt::Ref<GameInputDevice> held = *listed;
  *listed = nullptr;
  while (!devices_.empty() && !devices_.back()) devices_.pop_back();
  announce([&](GameInputListener& l) { l.onDeviceRemoved(*held); });
}

void GameInput::addListener(GameInputListener* listener) {
  if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
  listeners_.push_back(listener);
}

void GameInput::removeListener(GameInputListener* listener) {
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  // Erasing during an announcement would shift later entries under the loop's index, so the entry
  // is nulled and swept out afterwards.
  if (dispatchDepth_ > 0) {
    *it = nullptr;
  } else {
    listeners_.erase(it);
  }
}

template <class F>
void GameInput::announce(F&& f) {
  // Keeps this object alive should a callback drop the last other reference to it.
  const rt::Ref<GameInput> self(this);
  ++dispatchDepth_;
  const size_t count = listeners_.size();
  for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
    if (GameInputListener* l = listeners_[i]) f(*l);
  }
  // Only the outermost announcement compacts, as the loops around a nested one still hold indexes.
  if (--dispatchDepth_ == 0) compactListeners();
}

void GameInput::compactListeners() {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

}  // namespace host
