/*
 * Keeps a device's control values together with the time of the last change and a count of
 * presses. Both setValue overloads check the index and end in store, which compares the new value
 * with the old one before overwriting it.
 */
#include "host/GameInputDevice.h"

#include <cmath>
#include <utility>

#include "host/Application.h"

namespace host {

// A negative count gives a device without controls; cast directly, it would become a huge size.
GameInputDevice::GameInputDevice(std::string name, int32_t numControls)
    : name_(std::move(name)), controls_(static_cast<size_t>(numControls > 0 ? numControls : 0)) {}

GameInputControl* GameInputDevice::getControlAt(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= controls_.size()) return nullptr;
  return &controls_[static_cast<size_t>(index)];
}

void GameInputDevice::setValue(int32_t index, double value) { setValue(index, value, nowMs()); }

void GameInputDevice::setValue(int32_t index, double value, double atMs) {
  if (index < 0 || static_cast<size_t>(index) >= controls_.size()) return;
  store(static_cast<size_t>(index), value, atMs);
}

void GameInputDevice::store(size_t index, double value, double atMs) {
  GameInputControl& control = controls_[index];
  if (control.value != value) control.changedAtMs = atMs;
  // A button's 0 to 1 (a stick or trigger counts past halfway).
  if (std::fabs(control.value) < 0.5 && std::fabs(value) >= 0.5) {
    ++control.presses;
    control.pressedAtMs = atMs;
  }
  // Written last, since both tests above need the previous value: 0.2 to 0.7 counts a press, 0.7
  // to 0.9 moves just the change time.
  control.value = value;
}

double GameInputDevice::nowMs() {
  const Application* application = Application::current();
  return application ? application->timeMs() : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace host
