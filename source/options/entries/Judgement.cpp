/*
 * Shows and changes the hit windows held by Conductor. Both directions go through step, which
 * updates Conductor, then the save, then has the timings recalculated, so the value line reads
 * Conductor and not the save.
 */
#include "source/options/entries/Judgement.h"

#include <algorithm>

#include "runtime/Dynamic.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/HelperFunctions.h"
#include "source/song/Conductor.h"

namespace beatwick {

namespace {
std::string ms(double value) { return rt::Dynamic(HelperFunctions::truncateFloat(value, 0)).toString(); }
}  // namespace

Judgement::Judgement(std::string desc) {
  description = std::move(desc);
  acceptValues = true;
}

// The four named windows are fixed widths times the time scale: at a scale of 1 they read 45, 90,
// 135 and 155.
std::string Judgement::getValue() {
  const double scale = Conductor::timeScale;
  return "Safe Frames: " + std::to_string(Conductor::safeFrames) + " - SIK: " + ms(45 * scale) + "ms GD: " +
         ms(90 * scale) + "ms BD: " + ms(135 * scale) + "ms SHT: " + ms(155 * scale) + "ms TOTAL: " +
         ms(Conductor::safeZoneOffset) + "ms";
}

// The range is start-up's, so a value set here is the one the next start keeps.
bool Judgement::step(int delta) {
  // Clamping before the comparison makes a step past either end equal the current value, so
  // nothing is saved or recalculated.
  const int next = std::clamp(Conductor::safeFrames + delta, VestoEngineData::FRAMES_MIN, VestoEngineData::FRAMES_MAX);
  if (next == Conductor::safeFrames) return false;
  Conductor::safeFrames = next;
  VestoEngineData::data().set("frames", next);
  Conductor::recalculateTimings();
  return true;
}

bool Judgement::left() { return step(-1); }
bool Judgement::right() { return step(1); }

}  // namespace beatwick
