/*
 * Steps the frame-rate cap up and down. Both directions start from the saved value and end in
 * apply, which clamps the result, saves it and passes it to Main when there is one. The display's
 * rate is read through a replaceable function, for the label as well as for the jump at the
 * bottom.
 */
#include "source/options/entries/FPSCapOption.h"

#include <algorithm>

#include "host/Application.h"
#include "host/Window.h"
#include "runtime/Dynamic.h"
#include "source/settings/SaveValue.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/Main.h"

namespace beatwick {

std::function<int()> FPSCapOption::refreshRate = &FPSCapOption::windowRefreshRate;

// No application, no window and a rate of 0 or less all give the fallback.
int FPSCapOption::windowRefreshRate() {
  host::Application* application = host::Application::current();
  const int rate = application && application->window() ? application->window()->refreshRate() : 0;
  return rate > 0 ? rate : FALLBACK_REFRESH_RATE;
}

FPSCapOption::FPSCapOption(std::string desc) {
  description = std::move(desc);
  acceptValues = true;
}

std::string FPSCapOption::getValue() {
  const double cap = SaveValue::number("fpsCap");
  return "Current FPS Cap: " + rt::Dynamic(cap).toString() + (cap == refreshRate() ? "Hz (Refresh Rate)" : "");
}

void FPSCapOption::apply(double cap) {
  cap = std::clamp(cap, VestoEngineData::FPS_CAP_MIN, VestoEngineData::FPS_CAP_MAX);
  VestoEngineData::data().set("fpsCap", cap);
  if (Main* root = Main::current()) root->setFPSCap(cap);
}

// A saved cap above the maximum drops to the maximum, not by a step. A cap less than one step
// above the minimum jumps to the refresh rate, which apply clamps as well.
bool FPSCapOption::left() {
  const double cap = SaveValue::number("fpsCap");
  if (cap > VestoEngineData::FPS_CAP_MAX) {
    apply(VestoEngineData::FPS_CAP_MAX);
  } else if (cap - STEP < VestoEngineData::FPS_CAP_MIN) {
    apply(refreshRate());
  } else {
    apply(cap - STEP);
  }
  return true;
}

bool FPSCapOption::right() {
  apply(SaveValue::number("fpsCap") + STEP);
  return true;
}

}  // namespace beatwick
