/*
 * Keeps one set index per kind of device, plus lists indexed by gamepad id and Steam controller
 * handle, and turns them into active flags on the sets. setActivate only edits this record; no set
 * changes until markActiveSets clears the flags and syncDevice raises those the record names. An
 * index of -1 means no set throughout, and indices outside the set list are skipped when read. The
 * set list belongs to the caller and is passed in on each call, so the record can name a set that
 * the list does not hold.
 */
#include "brindlekit/input/actions/ActionSetRegister.h"

#include "brindlekit/BkG.h"
#include "brindlekit/input/actions/BkSteamController.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"

namespace brindlekit {

ActionSetRegister::ActionSetRegister() { BkSteamController::init(); }

int32_t ActionSetRegister::firstActiveGamepadID() {
  return BkG::gamepads ? BkG::gamepads->getFirstActiveGamepadID() : -1;
}

void ActionSetRegister::destroy() {
  gamepadSets.clear();
  steamControllerSets.clear();
}

void ActionSetRegister::activate(int32_t setIndex, BkInputDevice device, int32_t deviceID) {
  setActivate(setIndex, device, deviceID, true);
}

// The id must not be negative, as the cast would turn it into a huge size; callers test for that
// first. Writing 1 at id 2 of an empty list gives -1, -1, 1.
void ActionSetRegister::writeAt(std::vector<int32_t>& list, int32_t id, int32_t value) {
  // Entries gained on the way name no set: a gamepad that was never given
  // one must not activate the first set.
  if (static_cast<size_t>(id) >= list.size()) list.resize(static_cast<size_t>(id) + 1, -1);
  list[static_cast<size_t>(id)] = value;
}

// Deactivating writes -1 whatever set was there, without comparing it to setIndex. The mouse and
// the keyboard ignore deviceID.
void ActionSetRegister::setActivate(int32_t setIndex, BkInputDevice device, int32_t deviceID, bool doActivate) {
  const int32_t value = doActivate ? setIndex : -1;
  switch (device) {
    case BkInputDevice::MOUSE: mouseSet = value; return;
    case BkInputDevice::KEYBOARD: keyboardSet = value; return;
    case BkInputDevice::GAMEPAD:
      // NONE takes this set away from each pad that has it, whatever doActivate says; pads on
      // other sets keep theirs.
      if (deviceID == BkInputDeviceID::NONE) {
        clearSetFromArray(setIndex, gamepadSets);
        return;
      }
      // The first active pad is looked up and then taken as a pad id: with no
      // pad in use the lookup gives -1, which must not read as ALL.
      if (deviceID == BkInputDeviceID::FIRST_ACTIVE) {
        const int32_t id = firstActiveGamepadID();
        if (id >= 0) writeAt(gamepadSets, id, value);
        return;
      }
      // The entries of single pads are wiped as well, so that none of them comes back into force
      // when the set for all pads is later removed.
      if (deviceID == BkInputDeviceID::ALL) {
        clearSetFromArray(-1, gamepadSets);
        gamepadAllSet = value;
        return;
      }
      if (deviceID >= 0) writeAt(gamepadSets, deviceID, value);
      return;
    case BkInputDevice::STEAM_CONTROLLER:
      if (deviceID == BkInputDeviceID::NONE) {
        clearSetFromArray(setIndex, steamControllerSets);
        return;
      }
      if (deviceID == BkInputDeviceID::FIRST_ACTIVE) {
        const int32_t handle = BkSteamController::getFirstActiveHandle();
        if (handle >= 0) writeAt(steamControllerSets, handle, value);
        return;
      }
      if (deviceID == BkInputDeviceID::ALL) {
        steamControllerAllSet = value;
        clearSetFromArray(-1, steamControllerSets);
        return;
      }
      if (deviceID >= 0) writeAt(steamControllerSets, deviceID, value);
      return;
    // The deviceID matters only to the gamepad call here.
    case BkInputDevice::ALL:
      setActivate(setIndex, BkInputDevice::MOUSE, deviceID, doActivate);
      setActivate(setIndex, BkInputDevice::KEYBOARD, deviceID, doActivate);
      setActivate(setIndex, BkInputDevice::GAMEPAD, deviceID, doActivate);
      return;
    // With doActivate false the devices receive -1, so setIndex counts only when deviceID is NONE
    // too. With FIRST_ACTIVE just one pad is cleared.
    case BkInputDevice::NONE: setActivate(setIndex, BkInputDevice::ALL, deviceID, false); return;
    default: return;
  }
}

void ActionSetRegister::activateIndex(std::optional<int32_t> index, const SetList& sets) {
  if (!index || *index < 0 || static_cast<size_t>(*index) >= sets.size()) return;
  if (const auto& set = sets[static_cast<size_t>(*index)]) set->active = true;
}

// Syncing only ever raises flags, so they are all lowered first; otherwise a set that no device
// names any more would stay active.
void ActionSetRegister::markActiveSets(const SetList& sets) {
  for (const auto& set : sets) {
    if (set) set->active = false;
  }
  syncDevice(BkInputDevice::MOUSE, sets);
  syncDevice(BkInputDevice::KEYBOARD, sets);
  syncDevice(BkInputDevice::GAMEPAD, sets);
  syncDevice(BkInputDevice::STEAM_CONTROLLER, sets);
}

void ActionSetRegister::syncDevice(BkInputDevice device, const SetList& sets) {
  auto inRange = [&sets](int32_t index) { return index >= 0 && static_cast<size_t>(index) < sets.size(); };
  // A valid set for all devices wins and the single entries are not read. Otherwise each entry
  // raises its own set, so several sets can be active at once.
  auto syncGroup = [&](int32_t allSet, const std::vector<int32_t>& each) {
    if (inRange(allSet)) {
      activateIndex(allSet, sets);
      return;
    }
    for (int32_t index : each) activateIndex(index, sets);
  };
  switch (device) {
    case BkInputDevice::MOUSE: activateIndex(mouseSet, sets); return;
    case BkInputDevice::KEYBOARD: activateIndex(keyboardSet, sets); return;
    case BkInputDevice::GAMEPAD: syncGroup(gamepadAllSet, gamepadSets); return;
    case BkInputDevice::STEAM_CONTROLLER: syncGroup(steamControllerAllSet, steamControllerSets); return;
    default: return;
  }
}

// The count is taken up front, so sets appended during an update wait for the next call. The size
// is also read again each turn, which keeps the index in range if an update shortens the list.
void ActionSetRegister::update(const SetList& sets) {
  const size_t count = sets.size();
  for (size_t i = 0; i < count && i < sets.size(); ++i) {
    if (sets[i]) sets[i]->update();
  }
}

// A setIndex of -1 clears every entry. Entries are overwritten, not erased, because their position
// is the device id: clearing 0 from 0, 1, 0 leaves -1, 1, -1.
void ActionSetRegister::clearSetFromArray(int32_t setIndex, std::vector<int32_t>& list) {
  for (int32_t& entry : list) {
    if (setIndex == -1 || entry == setIndex) entry = -1;
  }
}

// The current set is asked of BkSteamController, not read from this record. The old set is
// detached before the new one is attached, and an index out of range, such as -1, skips its half.
void ActionSetRegister::changeSteamControllerActionSet(int32_t handle, int32_t setIndex, const SetList& sets) {
  const int32_t current = BkSteamController::getCurrentActionSet(handle);
  if (setIndex == current) return;
  const auto inRange = [&sets](int32_t index) { return index >= 0 && static_cast<size_t>(index) < sets.size(); };
  if (inRange(current) && sets[static_cast<size_t>(current)]) {
    sets[static_cast<size_t>(current)]->attachSteamController(handle, false);
  }
  if (inRange(setIndex) && sets[static_cast<size_t>(setIndex)]) {
    sets[static_cast<size_t>(setIndex)]->attachSteamController(handle, true);
  }
}

// Order counts, since sum2 adds up the running sums: 1, 2 ends with sums 3 and 4 and gives 1027,
// while 2, 1 ends with 3 and 5 and gives 1283. A null list and an empty one both give 0.
int32_t ActionSetRegister::cheapChecksum(const std::vector<int32_t>* list) {
  if (!list) return 0;
  int32_t sum1 = 0;
  int32_t sum2 = 0;
  for (int32_t entry : *list) {
    sum1 = static_cast<int32_t>((int64_t{sum1} + entry) % 255);
    sum2 = static_cast<int32_t>((int64_t{sum2} + sum1) % 255);
  }
  // Entries of -1 can make the sums negative, as % keeps the sign, so the shift is done on the
  // unsigned value.
  return static_cast<int32_t>(static_cast<uint32_t>(sum2) << 8) | sum1;
}

}  // namespace brindlekit
