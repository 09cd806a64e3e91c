/*
 * Binds keys and gamepad buttons to the set's actions, removes them again, and answers questions
 * about what is bound. The bind and unbind calls go through forEachBound, which turns one control
 * into its actions and their triggers: three for a direction, one for the others. The constructor
 * only makes the actions; construct() adds them to the set, fills byName and loads the key binds,
 * so it has to run before checkByName or copyFrom. Keyboard inputs are rebuilt as a group from the
 * save, while gamepad inputs stay until removed, with the ids given to addGamepad kept in
 * gamepadsAdded.
 */
#include "source/settings/Controls.h"

#include <limits>

#include "brindlekit/BkG.h"
#include "brindlekit/input/actions/BkActionManager.h"
#include "brindlekit/input/actions/BkInputDevice.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "runtime/Error.h"
#include "source/settings/KeyBinds.h"

namespace beatwick {

using brindlekit::BkActionInput;
using brindlekit::BkInputDevice;
using brindlekit::BkInputState;
namespace States = brindlekit::BkInputStates;

namespace {

// With nothing usable saved, keyName answers with the default, so "upBind" gives the id of "W"
// even before keyCheck has stored anything.
int keyOfBind(const char* saveKey) {
  brindlekit::BkKey::init();
  return brindlekit::BkKey::fromString(KeyBinds::keyName(saveKey));
}

// The inputs of an action that match, so they can be removed after the walk.
std::vector<Controls::Input> inputsWhere(const Controls::Action& action,
                                         const std::function<bool(const BkActionInput&)>& matches) {
  // Collected from last to first, so removal also starts at the end of the list. Null entries are
  // skipped and never reach the predicate.
  std::vector<Controls::Input> found;
  for (auto input = action.inputs.rbegin(); input != action.inputs.rend(); ++input) {
    if (*input && matches(**input)) found.push_back(*input);
  }
  return found;
}

// The loop runs over the collected copy, not over action.inputs, so remove can change that list
// without upsetting the iteration.
void removeWhere(Controls::Action& action, const std::function<bool(const BkActionInput&)>& matches) {
  for (const auto& input : inputsWhere(action, matches)) action.remove(input, false);
}

bool listed(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

std::string Controls::GamepadButton::nameOf(int id) {
  // Built once, on the first call. An id missing from the table comes back as its decimal text: 2
  // gives "2".
  static const std::map<int, const char*> names = {
      {A, "A"},
      {B, "B"},
      {Y, "Y"},
      {START, "START"},
      {DPAD_UP, "DPAD_UP"},
      {DPAD_DOWN, "DPAD_DOWN"},
      {DPAD_LEFT, "DPAD_LEFT"},
      {DPAD_RIGHT, "DPAD_RIGHT"},
      {LEFT_STICK_DIGITAL_UP, "LEFT_STICK_DIGITAL_UP"},
      {LEFT_STICK_DIGITAL_RIGHT, "LEFT_STICK_DIGITAL_RIGHT"},
      {LEFT_STICK_DIGITAL_DOWN, "LEFT_STICK_DIGITAL_DOWN"},
      {LEFT_STICK_DIGITAL_LEFT, "LEFT_STICK_DIGITAL_LEFT"},
  };
  auto found = names.find(id);
  return found == names.end() ? std::to_string(id) : found->second;
}

// The names given here become the keys of byName: checkByName("up-press") reaches _upP, and
// copyFrom pairs the actions of two sets by them. They have to stay distinct, or a later action
// would replace an earlier one in the map.
Controls::Controls(const std::string& name, KeyboardScheme scheme)
    : brindlekit::BkActionSet(name),
      _up(rt::make<Action>("up")),
      _left(rt::make<Action>("left")),
      _right(rt::make<Action>("right")),
      _down(rt::make<Action>("down")),
      _upP(rt::make<Action>("up-press")),
      _leftP(rt::make<Action>("left-press")),
      _rightP(rt::make<Action>("right-press")),
      _downP(rt::make<Action>("down-press")),
      _upR(rt::make<Action>("up-release")),
      _leftR(rt::make<Action>("left-release")),
      _rightR(rt::make<Action>("right-release")),
      _downR(rt::make<Action>("down-release")),
      _accept(rt::make<Action>("accept")),
      _back(rt::make<Action>("back")),
      _pause(rt::make<Action>("pause")),
      _reset(rt::make<Action>("reset")),
      _cheat(rt::make<Action>("cheat")) {}

// The order matters: the byName loop and the removeKeyboard call inside loadKeyBinds both walk
// digitalActions, so the actions have to be added first.
void Controls::construct() {
  brindlekit::BkActionSet::construct();
  for (const ActionRef& action : {_up, _left, _right, _down, _upP, _leftP, _rightP, _downP, _upR, _leftR, _rightR,
                                  _downR, _accept, _back, _pause, _reset, _cheat}) {
    add(action);
  }
  for (const auto& action : digitalActions) byName[action->name] = action;
  loadKeyBinds();
}

// Clearing the keyboard inputs first lets this run any number of times without stacking a second
// copy of each key. keyCheck comes before the binds are read, so a missing one is stored as its
// default and bound in the same pass.
void Controls::loadKeyBinds() {
  removeKeyboard();
  KeyBinds::keyCheck();
  using K = brindlekit::BkKey;
  // Each direction answers to the chosen key and to its arrow key. With "W" saved, both W and the
  // up arrow go to _up, _upP and _upR, six inputs in all.
  bindKeys(Control::UP, {keyOfBind("upBind"), K::UP});
  bindKeys(Control::DOWN, {keyOfBind("downBind"), K::DOWN});
  bindKeys(Control::LEFT, {keyOfBind("leftBind"), K::LEFT});
  bindKeys(Control::RIGHT, {keyOfBind("rightBind"), K::RIGHT});
  // ENTER is bound to both ACCEPT and PAUSE, and ESCAPE to both BACK and PAUSE. One press can
  // therefore show in two actions, and a screen that reads both has to decide which goes first.
  bindKeys(Control::ACCEPT, {K::Z, K::SPACE, K::ENTER});
  bindKeys(Control::BACK, {K::BACKSPACE, K::ESCAPE});
  bindKeys(Control::PAUSE, {K::P, K::ENTER, K::ESCAPE});
  // RESET has no fixed key beside the saved one, and CHEAT gets no key at all here.
  bindKeys(Control::RESET, {keyOfBind("killBind")});
}

void Controls::setKeyboardScheme(KeyboardScheme, bool) { loadKeyBinds(); }

void Controls::addDefaultGamepad(int id) {
  using B = GamepadButton;
  // Directions take the pad and the left stick together, so either moves the player. CHEAT has no
  // default button.
  addGamepadLiteral(id, {
                            {Control::ACCEPT, {B::A}},
                            {Control::BACK, {B::B}},
                            {Control::UP, {B::DPAD_UP, B::LEFT_STICK_DIGITAL_UP}},
                            {Control::DOWN, {B::DPAD_DOWN, B::LEFT_STICK_DIGITAL_DOWN}},
                            {Control::LEFT, {B::DPAD_LEFT, B::LEFT_STICK_DIGITAL_LEFT}},
                            {Control::RIGHT, {B::DPAD_RIGHT, B::LEFT_STICK_DIGITAL_RIGHT}},
                            {Control::PAUSE, {B::START}},
                            {Control::RESET, {B::Y}},
                        });
}

// Appends the id and binds without looking for an earlier entry, so a caller that can run twice
// has to check gamepadsAdded first, as PlayerSettings::bindDefaultGamepad does.
void Controls::addGamepad(int id, const std::map<Control, std::vector<int>>& buttonMap) {
  gamepadsAdded.push_back(id);
  for (const auto& [control, buttons] : buttonMap) bindButtons(control, id, buttons);
}

void Controls::bindKeys(Control control, const std::vector<int>& keys) {
  forEachBound(control, [&](Action& action, BkInputState trigger) { addKeys(action, keys, trigger); });
}

// The trigger is ignored: a key leaves all the actions of the control, whichever trigger it was
// bound with.
void Controls::unbindKeys(Control control, const std::vector<int>& keys) {
  forEachBound(control, [&](Action& action, BkInputState) { removeKeys(action, keys); });
}

// Does not record the id in gamepadsAdded; only addGamepad and copyFrom do that.
void Controls::bindButtons(Control control, int id, const std::vector<int>& buttons) {
  forEachBound(control, [&](Action& action, BkInputState trigger) { addButtons(action, buttons, trigger, id); });
}

void Controls::unbindButtons(Control control, int id, const std::vector<int>& buttons) {
  forEachBound(control, [&](Action& action, BkInputState) { removeButtons(action, id, buttons); });
}

// Either side may be empty: only toAdd is a plain bind, only toRemove a plain unbind. Equal
// values, two empty ones included, return at once, so replacing a key with itself does not disturb
// the action's inputs.
void Controls::replaceBinding(Control control, Device device, std::optional<int> toAdd, std::optional<int> toRemove) {
  if (toAdd == toRemove) return;
  if (device.kind == Device::Kind::Keys) {
    if (toRemove) unbindKeys(control, {*toRemove});
    if (toAdd) bindKeys(control, {*toAdd});
  } else {
    if (toRemove) unbindButtons(control, device.id, {*toRemove});
    if (toAdd) bindButtons(control, device.id, {*toAdd});
  }
}

// The one place that says which trigger belongs to which action. For Control::UP the callback runs
// three times: _up with PRESSED, _upP with JUST_PRESSED, _upR with JUST_RELEASED. A control
// without a case here would bind and unbind nothing, silently.
void Controls::forEachBound(Control control, const std::function<void(Action&, BkInputState)>& callback) {
  auto direction = [&](const ActionRef& held, const ActionRef& pressed, const ActionRef& released) {
    callback(*held, States::PRESSED);
    callback(*pressed, States::JUST_PRESSED);
    callback(*released, States::JUST_RELEASED);
  };
  switch (control) {
    case Control::UP: direction(_up, _upP, _upR); break;
    case Control::LEFT: direction(_left, _leftP, _leftR); break;
    case Control::RIGHT: direction(_right, _rightP, _rightR); break;
    case Control::DOWN: direction(_down, _downP, _downR); break;
    case Control::RESET: callback(*_reset, States::JUST_PRESSED); break;
    case Control::ACCEPT: callback(*_accept, States::JUST_PRESSED); break;
    case Control::BACK: callback(*_back, States::JUST_PRESSED); break;
    case Control::PAUSE: callback(*_pause, States::JUST_PRESSED); break;
    case Control::CHEAT: callback(*_cheat, States::JUST_PRESSED); break;
  }
}

// For a direction the time comes from the just-pressed action, not the held one. The other
// controls have a single action that fires on JUST_PRESSED, so its trigger time already is the
// press time.
double Controls::pressTimeMs(Control direction) const {
  switch (direction) {
    case Control::UP: return _upP->triggerTimeMs;
    case Control::LEFT: return _leftP->triggerTimeMs;
    case Control::RIGHT: return _rightP->triggerTimeMs;
    case Control::DOWN: return _downP->triggerTimeMs;
    default: return getActionFromControl(direction)->triggerTimeMs;
  }
}

// Only directions have a release action; other controls give NaN. NaN compares unequal even to
// itself, so callers need std::isnan to detect it.
double Controls::releaseTimeMs(Control direction) const {
  switch (direction) {
    case Control::UP: return _upR->triggerTimeMs;
    case Control::LEFT: return _leftR->triggerTimeMs;
    case Control::RIGHT: return _rightR->triggerTimeMs;
    case Control::DOWN: return _downR->triggerTimeMs;
    default: return std::numeric_limits<double>::quiet_NaN();
  }
}

// A direction gives its held action. bindKeys and bindButtons put the same inputs on all three
// actions of a direction, so the held one can stand for them when inputs are listed or named.
Controls::ActionRef Controls::getActionFromControl(Control control) const {
  switch (control) {
    case Control::UP: return _up;
    case Control::LEFT: return _left;
    case Control::RIGHT: return _right;
    case Control::DOWN: return _down;
    case Control::RESET: return _reset;
    case Control::ACCEPT: return _accept;
    case Control::BACK: return _back;
    case Control::PAUSE: return _pause;
    case Control::CHEAT: return _cheat;
  }
  // Callers in this class use the result without a null test, so a new Control value needs its own
  // case above.
  return nullptr;
}

// The list is taken by value: ids are appended after the caller's entries and the caller's own
// vector stays as it was. Gamepad ids are compared exactly here, so -1 does not stand for every
// pad as it does in isGamepad.
std::vector<int> Controls::getInputsFor(Control control, Device device, std::vector<int> list) const {
  for (const Input& input : getActionFromControl(control)->inputs) {
    if (!input) continue;
    const bool fits = device.kind == Device::Kind::Keys ? input->device == BkInputDevice::KEYBOARD
                                                        : input->deviceID == device.id;
    if (fits) list.push_back(input->inputID);
  }
  return list;
}

// Adds to what is already bound and removes nothing. Actions are paired by name, and a name this
// set does not have is skipped. Without a device every input is taken over; with one, only the
// inputs isDevice accepts.
void Controls::copyFrom(Controls& other, std::optional<Device> device) {
  for (const auto& [name, action] : other.byName) {
    auto mine = byName.find(name);
    if (mine == byName.end()) continue;
    for (const Input& input : action->inputs) {
      if (input && (!device || isDevice(*input, *device))) mine->second->add(input);
    }
  }
  if (!device) {
    // Ids already listed are not repeated: {0, 1} merged with {1, 2} gives {0, 1, 2}.
    for (int id : other.gamepadsAdded) {
      if (!listed(gamepadsAdded, id)) gamepadsAdded.push_back(id);
    }
    mergeKeyboardScheme(other.keyboardScheme);
  } else if (device->kind == Device::Kind::Gamepad) {
    gamepadsAdded.push_back(device->id);
  } else {
    mergeKeyboardScheme(other.keyboardScheme);
  }
}

void Controls::mergeKeyboardScheme(KeyboardScheme scheme) {
  if (scheme.kind == KeyboardScheme::Kind::None) return;
  // The first scheme merged into None is taken as it is. Any later one turns the label into
  // Custom, even when both are the same, since the set then holds a mixture.
  keyboardScheme = keyboardScheme.kind == KeyboardScheme::Kind::None ? scheme : KeyboardScheme::Custom();
}

void Controls::removeDevice(Device device) {
  if (device.kind == Device::Kind::Keys) {
    setKeyboardScheme(KeyboardScheme::None());
  } else {
    removeGamepad(device.id);
  }
}

void Controls::removeKeyboard() {
  for (const auto& action : digitalActions) {
    removeWhere(*action, [](const BkActionInput& input) { return input.device == BkInputDevice::KEYBOARD; });
  }
}

void Controls::removeGamepad(int deviceID) {
  for (const auto& action : digitalActions) {
    removeWhere(*action, [deviceID](const BkActionInput& input) { return isGamepad(input, deviceID); });
  }
  // Takes out one entry at most. The test against end() is needed because erasing end() is
  // undefined.
  auto first = std::find(gamepadsAdded.begin(), gamepadsAdded.end(), deviceID);
  if (first != gamepadsAdded.end()) gamepadsAdded.erase(first);
}

// Uses find because operator[] would insert a null action for an unknown name, which the check
// would then dereference.
bool Controls::checkByName(const std::string& name) {
  auto found = byName.find(name);
  if (found == byName.end()) throw rt::Error("No control action named \"" + name + "\"");
  return found->second->check();
}

// Emptiness is tested before front(), which is undefined on an empty list. Only the first input is
// named, so the order of binding decides what the player reads.
std::string Controls::getDialogueName(const Action& action) const {
  if (action.inputs.empty() || !action.inputs.front()) throw rt::Error("No input bound to \"" + action.name + "\"");
  const BkActionInput& input = *action.inputs.front();
  switch (input.device) {
    case BkInputDevice::KEYBOARD:
      return std::string("[") + brindlekit::BkKey::toString(input.inputID).value_or("NONE") + "]";
    case BkInputDevice::GAMEPAD:
      return std::string("(") + GamepadButton::nameOf(input.inputID) + ")";
    default:
      throw rt::Error("unhandled device: " + brindlekit::nameOf(input.device));
  }
}

std::string Controls::getDialogueNameFromToken(const std::string& token) const {
  std::string upper = token;
  // The cast to unsigned char is required: std::toupper is undefined for negative values, which
  // bytes above 127 have where char is signed.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::optional<Control> control = controlFromName(upper);
  if (!control) throw rt::Error("Unknown control: " + upper);
  // A known control with nothing bound still throws, from getDialogueName. CHEAT is in that state
  // until something binds it.
  return getDialogueName(*getActionFromControl(*control));
}

void Controls::update() { brindlekit::BkActionSet::update(); }

// Each call adds another manager, so this belongs once in start-up, after BkG::inputs is set;
// before that it does nothing.
void Controls::init() {
  if (brindlekit::BkG::inputs) brindlekit::BkG::inputs->add(rt::make<brindlekit::BkActionManager>());
}

void Controls::addKeys(Action& action, const std::vector<int>& keys, BkInputState trigger) {
  for (int key : keys) action.addKey(key, trigger);
}

// The device is tested as well as the id because keys and buttons are both plain ints, and a
// button with the same number must stay bound.
void Controls::removeKeys(Action& action, const std::vector<int>& keys) {
  removeWhere(action, [&](const BkActionInput& input) {
    return input.device == BkInputDevice::KEYBOARD && listed(keys, input.inputID);
  });
}

void Controls::addButtons(Action& action, const std::vector<int>& buttons, BkInputState trigger, int id) {
  for (int button : buttons) action.addGamepad(button, trigger, id);
}

void Controls::removeButtons(Action& action, int id, const std::vector<int>& buttons) {
  removeWhere(action, [&](const BkActionInput& input) { return isGamepad(input, id) && listed(buttons, input.inputID); });
}

bool Controls::isDevice(const BkActionInput& input, Device device) {
  if (device.kind == Device::Kind::Keys) return input.device == BkInputDevice::KEYBOARD;
  return isGamepad(input, device.id);
}

// -1 matches every gamepad. Otherwise the ids must be equal: asked for 1, an input of pad 2 does
// not match. Keyboard inputs never match, whatever their id.
bool Controls::isGamepad(const BkActionInput& input, int deviceID) {
  return input.device == BkInputDevice::GAMEPAD && (deviceID == -1 || deviceID == input.deviceID);
}

}  // namespace beatwick
