/*
 * Flips one stored boolean: press writes the opposite of isOn, runs the subclass's hook and
 * rebuilds the row text.
 */
#include "source/options/ToggleOption.h"

#include "source/settings/SaveValue.h"
#include "source/settings/VestoEngineData.h"

namespace beatwick {

ToggleOption::ToggleOption(std::string desc, std::string key) : key_(std::move(key)) { description = std::move(desc); }

bool ToggleOption::isOn() const { return SaveValue::isTrue(key_); }

bool ToggleOption::press() {
  const bool on = !isOn();
  // Stored first, because updateDisplay reads the setting back.
  VestoEngineData::data().set(key_, on);
  onToggled(on);
  display = updateDisplay();
  return true;
}

std::string ToggleOption::updateDisplay() { return label(isOn()); }

}  // namespace beatwick
