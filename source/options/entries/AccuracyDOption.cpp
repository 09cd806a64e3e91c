#include "source/options/entries/AccuracyDOption.h"

#include "source/settings/SaveValue.h"
#include "source/settings/VestoEngineData.h"

namespace beatwick {

namespace {
bool modeIs(double mode) {
  const rt::Dynamic value = SaveValue::get("accuracyMod");
  return value.isNumber() && value.toFloat() == mode;
}
}  // namespace

bool AccuracyDOption::press() {
  // Anything but 1 (absent included) becomes 1, so the mode is always one of the two.
  VestoEngineData::data().set("accuracyMod", modeIs(1) ? 0 : 1);
  display = updateDisplay();
  return true;
}

std::string AccuracyDOption::updateDisplay() { return std::string("Accuracy Mode: ") + (modeIs(0) ? "Accurate" : "Complex"); }

}  // namespace beatwick
