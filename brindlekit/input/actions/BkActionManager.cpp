/*
 * Keeps the list of action sets and a register of which set each device uses, and has the register
 * evaluate the sets on update. Sets are addressed by their index in the list; adding, removing or
 * activating one ends in onChange, which marks the active sets again. construct hooks the manager
 * to state switches, gamepad signals and Steam callbacks, and detach undoes this from both destroy
 * and the destructor. After destroy the register is null, and update, activation and addAction do
 * nothing.
 */
#include "brindlekit/input/actions/BkActionManager.h"

#include <algorithm>

#include "brindlekit/BkG.h"
#include "brindlekit/input/actions/BkSteamController.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "brindlekit/util/BkSignal0.h"
#include "runtime/AnonObject.h"
#include "runtime/DynamicArray.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"

namespace brindlekit {

namespace {

// The gamepad a gamepad manager's signal carries, or null.
const BkGamepad* gamepadIn(rt::Args args) {
  if (args.empty() || !args[0].isInstance()) return nullptr;
  return dynamic_cast<const BkGamepad*>(args[0].asInstance().get());
}

rt::Dynamic deviceValue(BkInputDevice device) { return rt::Dynamic(static_cast<int32_t>(device)); }

std::string lowerCase(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can give for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

template <class List>
rt::Dynamic namesOf(const List& actions) {
  auto names = rt::make<rt::DynamicArray>();
  for (const auto& action : actions) names->push(action ? rt::Dynamic(action->name) : rt::Dynamic());
  return rt::Dynamic(names);
}

}  // namespace

BkActionManager::BkActionManager() : register_(rt::make<ActionSetRegister>()) {}

BkActionManager::~BkActionManager() { detach(); }

void BkActionManager::construct() {
  IBkInputManager::construct();
  BkSteamController::onControllerConnect = [this] { updateSteamControllers(); };
  BkSteamController::onOriginUpdate = [this] { updateSteamOrigins(); };
  if (BkG::signals) {
    // Removed by destroy and the destructor, so the raw pointer never dangles.
    _stateSwitchListener = rt::Function::closure([this](rt::Args) {
      onStateSwitched();
      return rt::Dynamic();
    });
    BkG::signals->preStateSwitch->add(_stateSwitchListener);
  }
  // The pad listeners are made only here, so the gamepad manager must exist before construct for
  // pads to be reported.
  if (BkG::gamepads) {
    _padConnectedListener = rt::Function::closure([this](rt::Args args) {
      if (const BkGamepad* pad = gamepadIn(args)) onDeviceConnected(pad->id, nameOf(pad->get_model()));
      return rt::Dynamic();
    });
    _padDisconnectedListener = rt::Function::closure([this](rt::Args args) {
      if (const BkGamepad* pad = gamepadIn(args)) onDeviceDisconnected(pad->id, nameOf(pad->get_model()));
      return rt::Dynamic();
    });
    BkG::gamepads->deviceConnected->add(_padConnectedListener);
    BkG::gamepads->deviceDisconnected->add(_padDisconnectedListener);
  }
}

// Listeners are removed through the same references that were added, so these are cleared only
// after the removal.
void BkActionManager::detach() {
  if (_stateSwitchListener && BkG::signals) BkG::signals->preStateSwitch->remove(_stateSwitchListener);
  _stateSwitchListener = nullptr;
  if (BkG::gamepads) {
    if (_padConnectedListener) BkG::gamepads->deviceConnected->remove(_padConnectedListener);
    if (_padDisconnectedListener) BkG::gamepads->deviceDisconnected->remove(_padDisconnectedListener);
  }
  _padConnectedListener = nullptr;
  _padDisconnectedListener = nullptr;
  BkSteamController::onControllerConnect = nullptr;
  BkSteamController::onOriginUpdate = nullptr;
}

// Detaches first, so that no signal reaches the manager while its sets are being torn down.
void BkActionManager::destroy() {
  detach();
  for (size_t i = 0; i < sets.size(); ++i) {
    if (sets[i]) sets[i]->destroy();
  }
  sets.clear();
  if (register_) register_->destroy();
  register_ = nullptr;
}

void BkActionManager::update() {
  if (register_) register_->update(sets);
}

// Must follow each change to the list or to the register's assignments, since those are indexes
// into sets.
void BkActionManager::onChange() {
  if (register_) register_->markActiveSets(sets);
}

int32_t BkActionManager::addSet(const rt::Ref<BkActionSet>& set) {
  if (!set || std::find(sets.begin(), sets.end(), set) != sets.end()) return -1;
  sets.push_back(set);
  onChange();
  return static_cast<int32_t>(sets.size()) - 1;
}

// Later sets move down by one index, so an index kept by a caller has to be looked up again with
// getSetIndex.
bool BkActionManager::removeSet(const rt::Ref<BkActionSet>& set, bool destroy) {
  auto found = std::find(sets.begin(), sets.end(), set);
  if (!set || found == sets.end()) return false;
  sets.erase(found);
  if (destroy) set->destroy();
  onChange();
  return true;
}

// An index outside the list gives null, so the device lookup can pass register entries in as they
// are.
rt::Ref<BkActionSet> BkActionManager::getSet(int32_t index) const {
  return inRange(index) ? sets[static_cast<size_t>(index)] : nullptr;
}

int32_t BkActionManager::getSetIndex(const std::string& name) const {
  for (size_t i = 0; i < sets.size(); ++i) {
    if (sets[i] && sets[i]->name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

std::string BkActionManager::getSetName(int32_t index) const {
  const rt::Ref<BkActionSet> set = getSet(index);
  return set ? set->name : std::string();
}

// With no sets yet, a default set is made and activated for all devices. It gets index 0, so
// setIndex 0 reaches it; with setIndex 1 the action is refused, but the default set stays.
bool BkActionManager::addAction(const rt::Ref<BkAction>& action, int32_t setIndex) {
  if (!register_) return false;
  if (sets.empty()) {
    defaultSet = rt::make<BkActionSet>("default");
    const int32_t index = addSet(defaultSet);
    // addSet marked the active sets before this activation existed, so they are marked once more
    // below.
    register_->activate(index, BkInputDevice::ALL, BkInputDeviceID::ALL);
    register_->markActiveSets(sets);
  }
  const bool added = inRange(setIndex) && sets[static_cast<size_t>(setIndex)]->add(action);
  onChange();
  return added;
}

bool BkActionManager::addActions(const std::vector<rt::Ref<BkAction>>& actions, int32_t setIndex) {
  bool all = true;
  // addAction stands before the && so that each action is tried even after one has failed.
  for (const auto& action : actions) all = addAction(action, setIndex) && all;
  return all;
}

bool BkActionManager::removeAction(const rt::Ref<BkAction>& action, int32_t setIndex) {
  const bool removed = inRange(setIndex) && sets[static_cast<size_t>(setIndex)]->remove(action);
  onChange();
  return removed;
}

void BkActionManager::activateSet(int32_t setIndex, BkInputDevice device, int32_t deviceID) {
  if (!register_) return;
  register_->activate(setIndex, device, deviceID);
  onChange();
}

// The set stays in the list and can be activated again by the same index.
void BkActionManager::deactivateSet(int32_t setIndex, int32_t deviceID) {
  if (!register_) return;
  register_->activate(setIndex, BkInputDevice::NONE, deviceID);
  onChange();
}

// For a concrete pad or controller id, a set assigned to all devices of that kind hides the
// per-device one: with gamepadAllSet 2 and gamepadSets[0] 1, pad 0 gets set 2.
rt::Ref<BkActionSet> BkActionManager::getSetActivatedForDevice(BkInputDevice device, int32_t deviceID) const {
  if (!register_) return nullptr;
  const ActionSetRegister& r = *register_;
  auto entry = [this](const std::vector<int32_t>& list, int32_t id) -> rt::Ref<BkActionSet> {
    // A negative id or one past the end gives null, so a pad without an entry has no set.
    if (id < 0 || static_cast<size_t>(id) >= list.size()) return nullptr;
    return getSet(list[static_cast<size_t>(id)]);
  };
  switch (device) {
    case BkInputDevice::MOUSE: return getSet(r.mouseSet);
    case BkInputDevice::KEYBOARD: return getSet(r.keyboardSet);
    case BkInputDevice::GAMEPAD:
      if (deviceID == BkInputDeviceID::NONE) return nullptr;
      if (deviceID == BkInputDeviceID::FIRST_ACTIVE) return entry(r.gamepadSets, ActionSetRegister::firstActiveGamepadID());
      if (deviceID == BkInputDeviceID::ALL) return getSet(r.gamepadAllSet);
      return r.gamepadAllSet != -1 ? getSet(r.gamepadAllSet) : entry(r.gamepadSets, deviceID);
    case BkInputDevice::STEAM_CONTROLLER:
      if (deviceID == BkInputDeviceID::NONE) return nullptr;
      if (deviceID == BkInputDeviceID::ALL) return getSet(r.steamControllerAllSet);
      return r.steamControllerAllSet != -1 ? getSet(r.steamControllerAllSet) : entry(r.steamControllerSets, deviceID);
    case BkInputDevice::ALL: return deviceID == BkInputDeviceID::ALL ? getSet(r.gamepadAllSet) : nullptr;
    default: return nullptr;
  }
}

// Writes only the names of sets and their actions; input bindings, callbacks and activations are
// left out and have to be set up again after reading.
std::string BkActionManager::exportToJson() const {
  auto list = rt::make<rt::DynamicArray>();
  for (const auto& set : sets) {
    if (!set) continue;
    auto object = rt::make<rt::AnonObject>();
    object->set("name", rt::Dynamic(set->name));
    object->set("analogActions", namesOf(set->analogActions));
    object->set("digitalActions", namesOf(set->digitalActions));
    list->push(rt::Dynamic(object));
  }
  auto root = rt::make<rt::AnonObject>();
  root->set("actionSets", rt::Dynamic(list));
  return rt::Json::stringify(rt::Dynamic(root), "\t");
}

// Adds to the sets already present instead of replacing them, and returns how many were added.
// Data without a usable actionSets array adds nothing and returns 0; a wrong type is traced, a
// null or missing value is not. The new sets are not assigned to a device here; activateSet does
// that.
int32_t BkActionManager::initFromJson(const rt::Dynamic& data, BkActionDigital::Callback callbackDigital,
                                      BkActionAnalog::Callback callbackAnalog) {
  if (data.isNull()) return 0;
  if (!data.isObject()) {
    RT_TRACE("BkActionManager.initFromJson: the data is " + data.toString() + ", not an object; no sets read");
    return 0;
  }
  const rt::Dynamic list = data.asObject()->has("actionSets") ? data.asObject()->get("actionSets") : rt::Dynamic();
  if (list.isNull()) return 0;
  if (!list.isArray()) {
    RT_TRACE("BkActionManager.initFromJson: \"actionSets\" is not an array of sets; no sets read");
    return 0;
  }
  int32_t count = 0;
  for (const rt::Dynamic& element : list.asArray()->items) {
    // A set without a name gives nothing and does not count.
    if (addSet(BkActionSet::fromJson(element, callbackDigital, callbackAnalog)) != -1) ++count;
  }
  onChange();
  return count;
}

void BkActionManager::onDeviceConnected(int32_t gamepadID, const std::string& model) {
  deviceConnected->dispatch(deviceValue(BkInputDevice::GAMEPAD), rt::Dynamic(gamepadID), rt::Dynamic(lowerCase(model)));
}

// Reported only if the set that applies to the pad is active, while a connection is reported
// regardless.
void BkActionManager::onDeviceDisconnected(int32_t gamepadID, const std::string& model) {
  const rt::Ref<BkActionSet> set = getSetActivatedForDevice(BkInputDevice::GAMEPAD, gamepadID);
  if (!set || !set->active) return;
  deviceDisconnected->dispatch(deviceValue(BkInputDevice::GAMEPAD), rt::Dynamic(gamepadID),
                               rt::Dynamic(lowerCase(model)));
}

void BkActionManager::onSteamConnected(int32_t handle) {
  if (register_) {
    // Activating the set already assigned keeps the choice but runs the register's activation
    // again now that the controller is there. The per-handle assignment matters only without one
    // for all controllers.
    if (register_->steamControllerAllSet != -1) {
      register_->activate(register_->steamControllerAllSet, BkInputDevice::STEAM_CONTROLLER, BkInputDeviceID::ALL);
      onChange();
    } else {
      const rt::Ref<BkActionSet> set = getSetActivatedForDevice(BkInputDevice::STEAM_CONTROLLER, handle);
      if (set && set->active) {
        register_->activate(getSetIndex(set->name), BkInputDevice::STEAM_CONTROLLER, handle);
        onChange();
      }
    }
  }
  deviceConnected->dispatch(deviceValue(BkInputDevice::STEAM_CONTROLLER), rt::Dynamic(handle), rt::Dynamic(""));
}

void BkActionManager::onSteamDisconnected(int32_t handle) {
  if (handle < 0) return;
  const rt::Ref<BkActionSet> set = getSetActivatedForDevice(BkInputDevice::STEAM_CONTROLLER, handle);
  if (!set || !set->active) return;
  deviceDisconnected->dispatch(deviceValue(BkInputDevice::STEAM_CONTROLLER), rt::Dynamic(handle), rt::Dynamic(""));
}

void BkActionManager::onStateSwitched() {
  switch (resetOnStateSwitch) {
    case ResetPolicy::NONE: return;
    case ResetPolicy::ALL_SETS:
      // Each set leaves the list before it is destroyed, and the local reference keeps it alive
      // until then. onChange follows each removal, so the register is not handed a destroyed set.
      // Reading the front afresh each round keeps no iterator across destroy.
      while (!sets.empty()) {
        rt::Ref<BkActionSet> first = sets.front();
        sets.erase(sets.begin());
        if (first) first->destroy();
        onChange();
      }
      // The list is empty now, so the next addAction builds a new default set.
      defaultSet = nullptr;
      return;
    case ResetPolicy::DEFAULT_SET_ONLY: {
      auto found = std::find(sets.begin(), sets.end(), defaultSet);
      // A default set that was removed earlier is not destroyed here; only the reference is
      // dropped. Other sets stay, and those behind the default move down by one index.
      if (defaultSet && found != sets.end()) {
        sets.erase(found);
        defaultSet->destroy();
        onChange();
      }
      defaultSet = nullptr;
      return;
    }
  }
}

}  // namespace brindlekit
