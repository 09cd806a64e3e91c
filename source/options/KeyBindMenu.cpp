#include "source/options/KeyBindMenu.h"

#include <algorithm>

#include "brindlekit/BkG.h"
#include "brindlekit/input/BkInputState.h"
#include "brindlekit/input/actions/BkInputDeviceID.h"
#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/tweens/BkEase.h"
#include "brindlekit/util/BkSave.h"
#include "runtime/Trace.h"
#include "source/menus/FieldTween.h"
#include "source/menus/MenuSound.h"
#include "source/options/OptionsMenu.h"
#include "source/settings/KeyBinds.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"

namespace beatwick {

using brindlekit::BkKey;

const std::array<const char*, KeyBindMenu::SLOTS> KeyBindMenu::saveKeys = {"leftBind", "downBind", "upBind",
                                                                           "rightBind"};

namespace {

bool justPressed(int32_t key) {
  const auto& keys = brindlekit::BkG::keys;
  return keys && keys->checkStatus(key, brindlekit::BkInputStates::JUST_PRESSED);
}

bool anyJustPressed() { return justPressed(BkKey::ANY); }

rt::Ref<brindlekit::BkText> menuText(double y, const std::string& text, int size) {
  auto field = rt::make<brindlekit::BkText>(-10, y, 1280, text, 72);
  field->scrollFactor->set(0, 0);
  field->setFormat("VCR OSD Mono", size, 0xFFFFFFFF, "center", brindlekit::BkTextBorderStyle::OUTLINE, 0xFF000000);
  field->set_borderSize(2);
  field->set_borderQuality(3);
  return field;
}

}  // namespace

KeyBindMenu::KeyBindMenu(uint32_t bgColor) : brindlekit::BkSubState(bgColor) {
  for (int slot = 0; slot < SLOTS; ++slot) {
    // A bind that names no key would leave the direction unplayable; the
    // slot shows the default the controls will use instead.
    keys[slot] = KeyBinds::hasUsableBind(saveKeys[slot]) ? VestoEngineData::data().get(saveKeys[slot]).asString()
                                                         : defaultKeys[slot];
  }
  openedKeys = keys;
}

void KeyBindMenu::create() {
  persistentUpdate = true;
  persistentDraw = true;

  keyTextDisplay = menuText(0, "", 42);
  // The font's lines are tight: without a gap the "_" of a pad's button name
  // (DPAD_DOWN) reaches the capitals of the line below and reads as theirs.
  display::TextFormat spacing;
  spacing.leading = 8;
  keyTextDisplay->textField->setDefaultTextFormat(spacing);
  blackBox = rt::make<brindlekit::BkSprite>(0, 0);
  blackBox->makeGraphic(brindlekit::BkG::width, brindlekit::BkG::height, 0xFF000000);
  add(blackBox);

  infoText = menuText(580, "(Escape to save, backspace to leave without saving)", 24);
  infoText->set_alpha(0);
  infoText->screenCenter(brindlekit::BkAxes::X);
  add(infoText);
  add(keyTextDisplay);
  blackBox->set_alpha(0);
  keyTextDisplay->set_alpha(0);

  using brindlekit::BkEase;
  FieldTween::to(rt::Dynamic(keyTextDisplay), {{"alpha", 1}}, 1, &BkEase::expoInOut);
  FieldTween::to(rt::Dynamic(infoText), {{"alpha", 1}}, 1.4, &BkEase::expoInOut);
  FieldTween::to(rt::Dynamic(blackBox), {{"alpha", 0.7}}, 1, &BkEase::expoInOut);

  setOptionsInput(false);
  textUpdate();
  brindlekit::BkSubState::create();
}

void KeyBindMenu::setOptionsInput(bool accept) {
  if (OptionsMenu::instance) OptionsMenu::instance->acceptInput = accept;
}

void KeyBindMenu::update(double elapsed) {
  if (state == "select") {
    updateSelect();
  } else if (state == "input") {
    tempKey = keys[curSelected];
    keys[curSelected] = "?";
    textUpdate();
    state = "waiting";
  } else if (state == "waiting") {
    updateWaiting();
  } else if (state != "exiting") {
    state = "select";
  }
  if (anyJustPressed()) textUpdate();
  brindlekit::BkSubState::update(elapsed);
}

void KeyBindMenu::updateSelect() {
  using ID = brindlekit::BkGamepadInputID;
  if (justPressed(BkKey::UP) || padJustPressed(ID::DPAD_UP)) {
    MenuSound::play("scrollMenu");
    changeItem(-1);
  }
  if (justPressed(BkKey::DOWN) || padJustPressed(ID::DPAD_DOWN)) {
    MenuSound::play("scrollMenu");
    changeItem(1);
  }
  if (justPressed(BkKey::ENTER)) {
    MenuSound::play("scrollMenu");
    state = "input";
  } else if (justPressed(BkKey::ESCAPE)) {
    quit();
  } else if (justPressed(BkKey::BACKSPACE)) {
    reset();  // the help line promises the binds stay as they were
  } else if (padJustPressed(ID::B)) {
    quit();  // keys are bound from the keyboard; a pad can look and leave
  }
}

bool KeyBindMenu::padJustPressed(int32_t id) {
  return brindlekit::BkG::gamepads && brindlekit::BkG::gamepads->anyJustPressed(id);
}

// " / PAD DPAD_LEFT" while a pad is connected and the player's controls have
// pad buttons for the slot.
std::string KeyBindMenu::padBindsOf(int slot) {
  static const std::array<Control, SLOTS> controls = {Control::LEFT, Control::DOWN, Control::UP, Control::RIGHT};
  const rt::Ref<Controls> bound = PlayerSettings::player1 ? PlayerSettings::player1->controls : nullptr;
  const bool padConnected = brindlekit::BkG::gamepads && brindlekit::BkG::gamepads->get_numActiveGamepads() > 0;
  if (!bound || !padConnected) return "";
  for (int id : bound->getInputsFor(controls[static_cast<size_t>(slot)], Device::Gamepad(brindlekit::BkInputDeviceID::ALL))) {
    // The d-pad names the direction well enough; the stick's own is longer.
    const std::optional<std::string> name = brindlekit::BkGamepadInputID::toString(id);
    if (name && name->rfind("DPAD_", 0) == 0) return " / PAD " + *name;
  }
  return "";
}

void KeyBindMenu::updateWaiting() {
  if (justPressed(BkKey::ESCAPE)) {
    keys[curSelected] = tempKey;
    state = "select";
    MenuSound::play("confirmMenu");
  } else if (justPressed(BkKey::ENTER)) {
    addKey(defaultKeys[curSelected]);
    state = "select";
  } else if (anyJustPressed()) {
    bindPressedKey();
  }
}

// The key that went down in this step (not one held from before).
void KeyBindMenu::bindPressedKey() {
  const int32_t code = brindlekit::BkG::keys->firstJustPressed();
  const std::optional<std::string> name = BkKey::toString(code);
  if (!name) return;  // a key the key table has no name for: keep waiting
  addKey(*name);
  state = "select";
}

void KeyBindMenu::textUpdate() {
  std::string text = "\n\n";
  for (int slot = 0; slot < SLOTS; ++slot) {
    text += slot == curSelected ? "> " : "  ";
    text += keyText[slot] + ": ";
    if (keys[slot] != keyText[slot]) text += keys[slot] + " / ";
    text += keyText[slot] + " ARROW" + padBindsOf(slot) + "\n";
  }
  keyTextDisplay->set_text(text);
  keyTextDisplay->screenCenter(brindlekit::BkAxes::XY);
}

void KeyBindMenu::changeItem(int step) {
  curSelected += step;
  if (curSelected > SLOTS - 1) curSelected = 0;
  if (curSelected < 0) curSelected = SLOTS - 1;
  // The pad moves the selection too, and a pad press is no key press.
  textUpdate();
}

bool KeyBindMenu::addKey(const std::string& name) {
  const std::string previous = keys[curSelected] == "?" ? tempKey : keys[curSelected];
  if (std::find(blacklist.begin(), blacklist.end(), name) != blacklist.end()) {
    RT_TRACE("Refused key " + name + ": the menus need it");
    keys[curSelected] = previous;
    return false;
  }
  // The other slot that held the key takes this slot's old one, so no
  // direction is ever left without a key of its own.
  for (int slot = 0; slot < SLOTS; ++slot) {
    if (slot != curSelected && keys[slot] == name) keys[slot] = previous;
  }
  keys[curSelected] = name;
  MenuSound::play("scrollMenu");
  return true;
}

void KeyBindMenu::save() {
  auto& data = VestoEngineData::data();
  data.set("upBind", keys[2]);
  data.set("downBind", keys[1]);
  data.set("leftBind", keys[0]);
  data.set("rightBind", keys[3]);
  if (brindlekit::BkG::save) brindlekit::BkG::save->flush();
  if (PlayerSettings::player1) PlayerSettings::player1->controls->loadKeyBinds();
}

void KeyBindMenu::reset() {
  keys = openedKeys;
  quit();
}

void KeyBindMenu::quit() {
  save();
  leave();
}

void KeyBindMenu::leave() {
  state = "exiting";
  setOptionsInput(true);
  using brindlekit::BkEase;
  FieldTween::to(rt::Dynamic(keyTextDisplay), {{"alpha", 0}}, 1, &BkEase::expoInOut);
  rt::Ref<KeyBindMenu> self(this);
  FieldTween::to(rt::Dynamic(blackBox), {{"alpha", 0}}, 1.1, &BkEase::expoInOut, 0,
                 [self](brindlekit::BkTween*) { self->close(); });
  FieldTween::to(rt::Dynamic(infoText), {{"alpha", 0}}, 1, &BkEase::expoInOut);
}

}  // namespace beatwick
