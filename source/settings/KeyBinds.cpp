/*
 * Reads and repairs the key binds in the save. hasUsableBind is the test the rest leans on:
 * keyName uses it to choose between the saved name and the default, keyCheck to pick the binds to
 * overwrite, so both agree on what counts as missing.
 */
#include "source/settings/KeyBinds.h"

#include "brindlekit/BkG.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/util/BkSave.h"
#include "runtime/Trace.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"

namespace beatwick {

const std::array<KeyBinds::Bind, 5> KeyBinds::binds = {{
    {"upBind", "W", "UP"},
    {"downBind", "S", "DOWN"},
    {"leftBind", "A", "LEFT"},
    {"rightBind", "D", "RIGHT"},
    {"killBind", "R", "KILL"},
}};

bool KeyBinds::hasUsableBind(const std::string& saveKey) {
  const rt::Dynamic value = VestoEngineData::data().get(saveKey);
  // The type is tested before the text is read, since the save may hold any kind of value here.
  if (!value.isString() || value.asString().empty()) return false;
  brindlekit::BkKey::init();
  return brindlekit::BkKey::fromString(value.asString()) != brindlekit::BkKey::NONE;
}

std::string KeyBinds::keyName(const std::string& saveKey) {
  if (hasUsableBind(saveKey)) return VestoEngineData::data().get(saveKey).asString();
  for (const Bind& bind : binds) {
    if (saveKey == bind.saveKey) return bind.defaultKey;
  }
  return "";
}

// No save at all, or one without a name, also counts as the game's; keyCheck then writes through
// data(), which creates what is absent.
bool KeyBinds::holdsGameSave() {
  const auto& save = brindlekit::BkG::save;
  return !(save && save->name && *save->name == brindlekit::BkSave::ENGINE_NAME);
}

void KeyBinds::keyCheck() {
  if (!holdsGameSave()) return;
  for (const Bind& bind : binds) {
    if (hasUsableBind(bind.saveKey)) continue;
    VestoEngineData::data().set(bind.saveKey, std::string(bind.defaultKey));
    RT_TRACE(std::string("No ") + bind.label);
  }
}

void KeyBinds::resetBinds() {
  for (const Bind& bind : binds) VestoEngineData::data().set(bind.saveKey, std::string(bind.defaultKey));
  // The defaults are written first because loadKeyBinds reads them back from the save.
  if (PlayerSettings::player1) PlayerSettings::player1->controls->loadKeyBinds();
}

}  // namespace beatwick
