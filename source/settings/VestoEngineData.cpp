#include "source/settings/VestoEngineData.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/util/BkSave.h"
#include "source/settings/KeyBinds.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/SaveValue.h"
#include "source/shell/Main.h"
#include "source/song/Conductor.h"

namespace beatwick {

namespace {

struct Setting {
  const char* key;
  rt::Dynamic value;
};

// In the order initSave gives them; the three custom rating-position keys
// are one group handled at "changedHit".
const std::vector<Setting>& settings() {
  static const std::vector<Setting> table = {
      {"newInput", true},       {"downscroll", false},   {"dfjk", false},          {"accuracyDisplay", true},
      {"offset", 0},            {"songPosition", false}, {"fps", false},           {"changedHit", false},
      {"fpsRain", false},       {"fpsCap", VestoEngineData::FPS_CAP_DEFAULT},      {"scrollSpeed", 1},
      {"npsDisplay", false},    {"frames", VestoEngineData::FRAMES_DEFAULT},       {"accuracyMod", 1},
      {"watermark", true},      {"ghost", true},         {"distractions", true},   {"flashing", true},
      {"resetButton", false},   {"botplay", false},      {"cpuStrums", false},     {"strumline", false},
      {"customStrumLine", 0},
  };
  return table;
}

bool holdsValue(const rt::AnonObject& data, const char* key) {
  return !data.get(key).isNull();
}

void defaultChangedHitGroup(rt::AnonObject& data) {
  if (holdsValue(data, "changedHit")) return;
  data.set("changedHitX", -1);
  data.set("changedHitY", -1);
  data.set("changedHit", false);
}

// A cap outside the range (or not a number at all) would make the stage's
// frame rate unusable; it goes back to the default.
void correctFpsCap(rt::AnonObject& data) {
  const rt::Dynamic value = data.get("fpsCap");
  const double cap = value.isNumber() ? value.toFloat() : NAN;
  if (!(cap >= VestoEngineData::FPS_CAP_MIN && cap <= VestoEngineData::FPS_CAP_MAX)) {
    data.set("fpsCap", VestoEngineData::FPS_CAP_DEFAULT);
  }
}

// The timing windows are derived from the safe frames; outside 1 to 20 they
// would be empty or cover the whole screen.
void correctFrames(rt::AnonObject& data) {
  const rt::Dynamic value = data.get("frames");
  if (!value.isNumber() || std::isnan(value.toFloat())) {
    data.set("frames", VestoEngineData::FRAMES_DEFAULT);
    return;
  }
  const double frames = value.toFloat();
  if (frames < VestoEngineData::FRAMES_MIN) data.set("frames", VestoEngineData::FRAMES_MIN);
  if (frames > VestoEngineData::FRAMES_MAX) data.set("frames", VestoEngineData::FRAMES_MAX);
}

}  // namespace

rt::AnonObject& VestoEngineData::data() {
  auto& save = brindlekit::BkG::save;
  if (!save) save = rt::make<brindlekit::BkSave>();
  if (!save->data) save->data = rt::make<rt::AnonObject>();
  return *save->data;
}

void VestoEngineData::initSave() {
  rt::AnonObject& saved = data();
  for (const Setting& setting : settings()) {
    if (std::string(setting.key) == "changedHit") {
      defaultChangedHitGroup(saved);
      continue;
    }
    if (!holdsValue(saved, setting.key)) saved.set(setting.key, setting.value);
  }
  correctFpsCap(saved);
  correctFrames(saved);
  Conductor::recalculateTimings();
  if (PlayerSettings::player1) PlayerSettings::player1->controls->loadKeyBinds();
  KeyBinds::keyCheck();
  Main::watermarks = SaveValue::isTrue("watermark");
  if (Main* root = Main::current()) root->setFPSCap(SaveValue::number("fpsCap"));
}

}  // namespace beatwick
