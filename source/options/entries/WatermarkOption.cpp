/*
 * Flips the shared watermark flag and saves it; the flip must come first, because the save and the
 * label both read the flag.
 */
#include "source/options/entries/WatermarkOption.h"

#include "source/settings/VestoEngineData.h"
#include "source/shell/Main.h"

namespace beatwick {

bool WatermarkOption::press() {
  Main::watermarks = !Main::watermarks;
  VestoEngineData::data().set("watermark", Main::watermarks);
  display = updateDisplay();
  return true;
}

std::string WatermarkOption::updateDisplay() { return Main::watermarks ? "Watermarks on" : "Watermarks off"; }

}  // namespace beatwick
