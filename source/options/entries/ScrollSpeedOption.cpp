/*
 * Steps the saved scroll speed; both directions pass through store, whose clamp makes a step past
 * either end stay there, so 4 plus 0.1 remains 4.
 */
#include "source/options/entries/ScrollSpeedOption.h"

#include <algorithm>

#include "runtime/Dynamic.h"
#include "source/settings/SaveValue.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/HelperFunctions.h"

namespace beatwick {

ScrollSpeedOption::ScrollSpeedOption(std::string desc) {
  description = std::move(desc);
  acceptValues = true;
}

std::string ScrollSpeedOption::getValue() {
  // Repeated steps of 0.1 leave binary tails, such as 1.2000000000000002 after two steps from 1,
  // so one decimal is shown.
  return "Current Scroll Speed: " + rt::Dynamic(HelperFunctions::truncateFloat(SaveValue::number("scrollSpeed"), 1)).toString();
}

void ScrollSpeedOption::store(double value) { VestoEngineData::data().set("scrollSpeed", std::clamp(value, MIN, MAX)); }

bool ScrollSpeedOption::left() {
  store(SaveValue::number("scrollSpeed") - STEP);
  return true;
}

bool ScrollSpeedOption::right() {
  store(SaveValue::number("scrollSpeed") + STEP);
  return true;
}

}  // namespace beatwick
