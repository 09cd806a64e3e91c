/*
 * Keeps the connected gamepads in step with the host's devices and answers questions asked of all
 * of them at once. construct registers with the host and adds the devices already present; a
 * device gets a gamepad whose id is its position in the host's list, with a model guessed from its
 * name. _gamepads is indexed by that id and may hold null entries, so its loops test for null.
 * _activeGamepads is a second list, filled by first free slot. initStatics must run before
 * construct, which otherwise finds no host and stops early.
 */
#include "brindlekit/input/gamepad/BkGamepadManager.h"

#include <algorithm>
#include <cmath>

namespace brindlekit {

rt::Ref<host::GameInput> BkGamepadManager::_gameInput;

void BkGamepadManager::initStatics() { _gameInput = host::GameInput::shared(); }

BkGamepadManager::BkGamepadManager() = default;

BkGamepadManager::~BkGamepadManager() { stopListening(); }

void BkGamepadManager::construct() {
  IBkInputManager::construct();
  // The host is remembered so that stopListening unregisters from the very object registered with
  // here.
  listenedTo_ = _gameInput;
  if (!listenedTo_) return;
  listenedTo_->addListener(this);
  for (int32_t i = 0; i < listenedTo_->numDevices(); ++i) addGamepad(listenedTo_->getDeviceAt(i));
}

void BkGamepadManager::stopListening() {
  if (listenedTo_) listenedTo_->removeListener(this);
  // Dropping the reference makes a second call harmless, as when destroy is followed by the
  // destructor.
  listenedTo_ = nullptr;
}

int32_t BkGamepadManager::get_numActiveGamepads() const {
  return static_cast<int32_t>(std::count_if(_gamepads.begin(), _gamepads.end(), [](const auto& g) { return g; }));
}

void BkGamepadManager::addGamepad(host::GameInputDevice* device) {
  if (!device) return;
  device->enabled = true;
  const int32_t index = findGamepadIndex(device);
  // createByID returns null for a negative id, and its result is used unchecked below, so an
  // unlisted device must stop here.
  if (index < 0) return;
  const rt::Ref<BkGamepad> gamepad = createByID(index, getModelFromDeviceName(device->name()));
  // The device is attached before the dispatch so that handlers already find it on the gamepad.
  gamepad->_device = rt::Ref<host::GameInputDevice>(device);
  deviceConnected->dispatch(rt::Dynamic(gamepad));
}

// Returns the gamepad already held under this id, or makes one; the model is used only when one is
// made.
rt::Ref<BkGamepad> BkGamepadManager::createByID(int32_t id, std::optional<BkGamepadModel> model) {
  if (id < 0) return nullptr;
  const auto index = static_cast<size_t>(id);
  // Growing fills the gap with nulls: id 3 in an empty list gives four entries, of which 0 to 2
  // stay null.
  if (index >= _gamepads.size()) _gamepads.resize(index + 1);
  rt::Ref<BkGamepad> gamepad = _gamepads[index];
  if (!gamepad) {
    gamepad = rt::make<BkGamepad>(id, this, model);
    _gamepads[index] = gamepad;
    // A vacated slot is reused before the list grows, so a gamepad's place here can differ from
    // its id.
    auto slot = std::find(_activeGamepads.begin(), _activeGamepads.end(), nullptr);
    if (slot == _activeGamepads.end()) {
      _activeGamepads.push_back(gamepad);
    } else {
      *slot = gamepad;
    }
  }
  lastActive = gamepad;
  if (!firstActive) firstActive = gamepad;
  return gamepad;
}

void BkGamepadManager::removeGamepad(host::GameInputDevice* device) {
  if (!device) return;
  const size_t count = _gamepads.size();
  // Removal dispatches to handlers that may change the list, so the current size is checked as
  // well as the starting one.
  for (size_t i = 0; i < count && i < _gamepads.size(); ++i) {
    if (_gamepads[i] && _gamepads[i]->_device.get() == device) removeByID(static_cast<int32_t>(i));
  }
}

void BkGamepadManager::removeByID(int32_t id) {
  if (id < 0 || static_cast<size_t>(id) >= _gamepads.size()) return;
  // This reference keeps the gamepad alive after both lists let go of it, through the dispatch and
  // destroy.
  const rt::Ref<BkGamepad> gamepad = _gamepads[static_cast<size_t>(id)];
  if (!gamepad) return;
  // The entry is emptied rather than erased, which would shift the ids of later gamepads.
  _gamepads[static_cast<size_t>(id)] = nullptr;
  auto slot = std::find(_activeGamepads.begin(), _activeGamepads.end(), gamepad);
  if (slot != _activeGamepads.end()) {
    *slot = nullptr;
    // Handlers run before destroy, while the gamepad still has its buttons and manager.
    deviceDisconnected->dispatch(rt::Dynamic(gamepad));
  }
  gamepad->destroy();
  if (lastActive == gamepad) lastActive = nullptr;
  if (firstActive == gamepad) firstActive = nullptr;
}

int32_t BkGamepadManager::findGamepadIndex(const host::GameInputDevice* device) const {
  if (!device || !listenedTo_) return -1;
  for (int32_t i = 0; i < listenedTo_->numDevices(); ++i) {
    if (listenedTo_->getDeviceAt(i) == device) return i;
  }
  return -1;
}

BkGamepadModel BkGamepadManager::getModelFromDeviceName(const std::optional<std::string>& name) {
  if (!name) return BkGamepadModel::UNKNOWN;
  std::string text;
  for (char c : *name) {
    // Dropping these and folding case turns "Joy-Con (L)" into "joycon (l)", so the patterns below
    // must be lower case without dashes or underscores. Spaces are kept.
    if (c == '-' || c == '_') continue;
    text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  auto has = [&text](const char* part) { return text.find(part) != std::string::npos; };
  if (has("ouya")) return BkGamepadModel::OUYA;
  // Xbox pads are called "Wireless Controller" too; they are no PlayStation pads.
  const bool xbox = has("xbox") || has("x360");
  // The first match wins, so order matters. "Xbox 360 Wireless Controller" is held back here by
  // the xbox test and reaches XINPUT below.
  if ((has("wireless controller") && !xbox) || has("ps4")) return BkGamepadModel::PS4;
  if (has("logitech")) return BkGamepadModel::LOGITECH;
  if ((has("xbox") && has("360")) || has("xinput")) return BkGamepadModel::XINPUT;
  if (has("nintendo rvlcnt01tr") || has("nintendo rvlcnt01")) return BkGamepadModel::WII_REMOTE;
  if (has("mayflash wiimote pc adapter")) return BkGamepadModel::MAYFLASH_WII_REMOTE;
  // Two Joy-Cons held together are one pad: "Joy-Con L+R", "Joy-Con (L/R)".
  if (has("pro controller") || has("joycon l+r") || has("joycon (l/r)")) return BkGamepadModel::SWITCH_PRO;
  if (has("joycon (l)")) return BkGamepadModel::SWITCH_JOYCON_LEFT;
  if (has("joycon (r)")) return BkGamepadModel::SWITCH_JOYCON_RIGHT;
  if (has("mfi")) return BkGamepadModel::MFI;
  return BkGamepadModel::UNKNOWN;
}

BkGamepad* BkGamepadManager::getByID(int32_t id) const {
  if (id < 0 || static_cast<size_t>(id) >= _activeGamepads.size()) return nullptr;
  return _activeGamepads[static_cast<size_t>(id)].get();
}

// Active means giving input now, not merely being connected; the lowest id wins.
BkGamepad* BkGamepadManager::getFirstActiveGamepad() const {
  for (const auto& gamepad : _gamepads) {
    if (gamepad && gamepad->anyInput()) return gamepad.get();
  }
  return nullptr;
}

int32_t BkGamepadManager::getFirstActiveGamepadID() const {
  const BkGamepad* gamepad = getFirstActiveGamepad();
  return gamepad ? gamepad->id : -1;
}

// The found gamepads are appended to the list passed in, whose earlier contents are kept.
std::vector<rt::Ref<BkGamepad>> BkGamepadManager::getActiveGamepads(std::vector<rt::Ref<BkGamepad>> output) const {
  for (const auto& gamepad : _gamepads) {
    if (gamepad && gamepad->anyInput()) output.push_back(gamepad);
  }
  return output;
}

std::vector<int32_t> BkGamepadManager::getActiveGamepadIDs(std::vector<int32_t> output) const {
  for (const auto& gamepad : _gamepads) {
    if (gamepad && gamepad->anyInput()) output.push_back(gamepad->id);
  }
  return output;
}

bool BkGamepadManager::anyButton(BkInputState state) const {
  return std::any_of(_gamepads.begin(), _gamepads.end(), [state](const auto& g) { return g && g->anyButton(state); });
}

bool BkGamepadManager::anyInput() const {
  return std::any_of(_gamepads.begin(), _gamepads.end(), [](const auto& g) { return g && g->anyInput(); });
}

bool BkGamepadManager::anyHasState(int32_t id, BkInputState state) const {
  return std::any_of(_gamepads.begin(), _gamepads.end(),
                     [id, state](const auto& g) { return g && g->checkStatus(id, state); });
}

double BkGamepadManager::earliestPressTimeOf(int32_t id) const {
  double earliest = BkInput::kNoTime;
  for (const auto& gamepad : _gamepads) {
    if (!gamepad || !gamepad->checkStatus(id, BkInputStates::PRESSED)) continue;
    const double at = gamepad->pressTimeOf(id);
    // Comparisons with NaN are false, so the negated test also accepts a time while earliest is
    // NaN. After that only smaller times replace it: 120, 95, 130 leaves 95.
    if (!std::isnan(at) && !(at >= earliest)) earliest = at;
  }
  return earliest;
}

// The first nonzero value in id order is returned, not the largest: 0, -0.3, 0.9 gives -0.3.
double BkGamepadManager::anyMovedXAxis(const BkGamepadAnalogStick* stick) const {
  for (const auto& gamepad : _gamepads) {
    const double value = gamepad ? gamepad->getAnalogXAxisValue(stick) : 0;
    if (value != 0) return value;
  }
  return 0;
}

double BkGamepadManager::anyMovedYAxis(const BkGamepadAnalogStick* stick) const {
  for (const auto& gamepad : _gamepads) {
    const double value = gamepad ? gamepad->getAnalogYAxisValue(stick) : 0;
    if (value != 0) return value;
  }
  return 0;
}

void BkGamepadManager::update() {
  // The length is read again each time and the gamepad held while it runs:
  // a device may leave (and its gamepad be destroyed) during an update.
  for (size_t i = 0; i < _gamepads.size(); ++i) {
    if (const rt::Ref<BkGamepad> gamepad = _gamepads[i]) gamepad->update();
  }
}

void BkGamepadManager::reset() {
  for (size_t i = 0; i < _gamepads.size(); ++i) {
    if (_gamepads[i]) _gamepads[i]->reset();
  }
}

// Unlike removeByID, this tears the gamepads down without dispatching deviceDisconnected.
void BkGamepadManager::destroy() {
  for (const auto& gamepad : _gamepads) {
    if (gamepad) gamepad->destroy();
  }
  _gamepads.clear();
  firstActive = nullptr;
  lastActive = nullptr;
  stopListening();
}

}  // namespace brindlekit
