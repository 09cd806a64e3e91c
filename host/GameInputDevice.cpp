#include "host/GameInputDevice.h"

#include <utility>

namespace host {

GameInputDevice::GameInputDevice(std::string name, int32_t numControls)
    : name_(std::move(name)), controls_(static_cast<size_t>(numControls > 0 ? numControls : 0)) {}

GameInputControl* GameInputDevice::getControlAt(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= controls_.size()) return nullptr;
  return &controls_[static_cast<size_t>(index)];
}

void GameInputDevice::setValue(int32_t index, double value) {
  if (GameInputControl* control = getControlAt(index)) control->value = value;
}

}  // namespace host
