/*
 * Turns the raw controls of a host device into buttons with states and into axis and stick values.
 * `update` reads the controls and keeps the outcome in `buttons`, indexed by raw id, where stick
 * movement may also press separate direction buttons. State queries look only at those buttons,
 * while axis queries read the device at the moment of the call. The mapping translates between
 * logical and raw ids and tells which raw axes belong to a stick; it is replaced whenever the
 * model is set.
 */
#include "brindlekit/input/gamepad/BkGamepad.h"

#include <cmath>

#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/input/gamepad/mappings/LogitechMapping.h"
#include "brindlekit/input/gamepad/mappings/MFiMapping.h"
#include "brindlekit/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "brindlekit/input/gamepad/mappings/OUYAMapping.h"
#include "brindlekit/input/gamepad/mappings/PS4Mapping.h"
#include "brindlekit/input/gamepad/mappings/PSVitaMapping.h"
#include "brindlekit/input/gamepad/mappings/SwitchJoyconLeftMapping.h"
#include "brindlekit/input/gamepad/mappings/SwitchJoyconRightMapping.h"
#include "brindlekit/input/gamepad/mappings/SwitchProMapping.h"
#include "brindlekit/input/gamepad/mappings/WiiRemoteMapping.h"
#include "brindlekit/input/gamepad/mappings/XInputMapping.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/util/BkStringUtil.h"
#include "brindlekit/util/LabelValuePair.h"

namespace brindlekit {

using namespace BkInputStates;
using I = BkGamepadInputID;

// The attachment must be stored before the mapping is made, because `createMappingForModel` reads
// it from the member. The lists receive a bare pointer to this gamepad, which `forgetLists` takes
// back in the destructor. Without a model, XINPUT is used.
BkGamepad::BkGamepad(int32_t id, BkGamepadManager* manager, std::optional<BkGamepadModel> model,
                     std::optional<BkGamepadAttachment> attachment)
    : id(id), axis(6, 0.0), manager(manager) {
  // A given attachment is kept and handed to the first mapping.
  this->attachment = attachment;
  pressed = rt::make<BkGamepadButtonList>(PRESSED, this);
  released = rt::make<BkGamepadButtonList>(RELEASED, this);
  justPressed = rt::make<BkGamepadButtonList>(JUST_PRESSED, this);
  justReleased = rt::make<BkGamepadButtonList>(JUST_RELEASED, this);
  analog = rt::make<BkGamepadAnalogList>(this);
  motion = rt::make<BkGamepadMotionValueList>(this);
  pointer = rt::make<BkGamepadPointerValueList>(this);
  model_ = model.value_or(BkGamepadModel::XINPUT);
  mapping = createMappingForModel(model_);
  detectedModel = model_;
}

BkGamepad::~BkGamepad() { forgetLists(); }

void BkGamepad::forgetLists() {
  // Someone may still hold a list; it must not read a gamepad that is gone.
  for (BkGamepadButtonList* list : {pressed.get(), released.get(), justPressed.get(), justReleased.get()}) {
    if (list) list->gamepad = nullptr;
  }
  if (analog) analog->forget();
  if (motion) motion->gamepad = nullptr;
  if (pointer) pointer->gamepad = nullptr;
}

std::optional<std::string> BkGamepad::get_name() const {
  if (!_device) return std::nullopt;
  return _device->name();
}

// The new mapping starts with the current attachment. `detectedModel` is left alone, so it still
// tells the model from construction. Sticks obtained from the old mapping should not be kept
// across this call.
BkGamepadModel BkGamepad::set_model(BkGamepadModel model) {
  model_ = model;
  mapping = createMappingForModel(model);
  return model;
}

rt::Ref<BkGamepadMapping> BkGamepad::createMappingForModel(BkGamepadModel model) const {
  switch (model) {
    case BkGamepadModel::LOGITECH: return rt::make<LogitechMapping>(attachment);
    case BkGamepadModel::OUYA: return rt::make<OUYAMapping>(attachment);
    case BkGamepadModel::PS4: return rt::make<PS4Mapping>(attachment);
    case BkGamepadModel::PSVITA: return rt::make<PSVitaMapping>(attachment);
    case BkGamepadModel::MAYFLASH_WII_REMOTE: return rt::make<MayflashWiiRemoteMapping>(attachment);
    case BkGamepadModel::WII_REMOTE: return rt::make<WiiRemoteMapping>(attachment);
    case BkGamepadModel::MFI: return rt::make<MFiMapping>(attachment);
    case BkGamepadModel::SWITCH_PRO: return rt::make<SwitchProMapping>(attachment);
    case BkGamepadModel::SWITCH_JOYCON_LEFT: return rt::make<SwitchJoyconLeftMapping>(attachment);
    case BkGamepadModel::SWITCH_JOYCON_RIGHT: return rt::make<SwitchJoyconRightMapping>(attachment);
    // XINPUT and any model without its own case share this mapping, so the result is never null.
    default: return rt::make<XInputMapping>(attachment);
  }
}

// The value is stored as well as passed on, so that a mapping made later by `set_model` receives
// it too.
std::optional<BkGamepadAttachment> BkGamepad::set_attachment(std::optional<BkGamepadAttachment> value) {
  attachment = value;
  if (mapping) mapping->set_attachment(value);
  return value;
}

// A dead zone set on the manager wins over the gamepad's own. After `set_deadZone(0.3)` with a
// global value of 0.15 this still returns 0.15, and 0.3 takes effect once the global value is
// unset.
double BkGamepad::get_deadZone() const {
  if (manager && manager->globalDeadZone) return *manager->globalDeadZone;
  return _deadZone;
}

double BkGamepad::set_deadZone(double value) {
  _deadZone = value;
  return value;
}

// Clearing `connected` makes `getButton` return null from now on, so no button can be created
// again, and it also tells a running `update` to stop. Pointers to buttons obtained earlier are
// invalid after this.
void BkGamepad::destroy() {
  connected = false;
  buttons.clear();
  buttons.shrink_to_fit();
  axis.clear();
  manager = nullptr;
}

void BkGamepad::reset() {
  for (const auto& button : buttons) {
    if (button) button->reset();
  }
  for (double& value : axis) value = 0;
}

// Works in two passes: the first presses or releases buttons from the control values, the second
// runs each button's own `update`. The second has to wait for the whole first pass, since a stick
// axis can press a direction button at any raw id, including one already gone by.
void BkGamepad::update() {
  if (!_device) return;
  // Held for the whole read: the device may leave its platform list meanwhile.
  const rt::Ref<host::GameInputDevice> device = _device;
  const int32_t count = device->numControls();
  for (int32_t i = 0; i < count; ++i) {
    const host::GameInputControl* control = device->getControlAt(i);
    // A read can end this gamepad (its device removed during its own update).
    if (!connected) return;
    // A missing control counts as a value of 0 with no known time of change.
    const double value = control ? control->value : 0.0;
    const double changedAt = control ? control->changedAtMs : BkInput::kNoTime;
    // A button first read takes the device's count as it finds it: presses
    // from before this gamepad are not its own.
    const bool firstRead = buttonAt(i) == nullptr;
    BkGamepadButton* button = getButton(i);
    if (!button) return;
    if (firstRead && control) button->devicePresses = control->presses;
    // This must run before the new value is stored, as `button->value` still holds the previous
    // reading and a crossing is found by comparing the two. The call may enlarge `buttons`, but
    // `button` stays valid because the vector holds pointers to the buttons.
    if (isAxisForAnalogStick(i)) handleAxisMove(i, value, button->value);
    button->value = value;
    const double magnitude = std::fabs(value);
    const double zone = get_deadZone();
    // A value that is not a number is neither below nor above: no change.
    const bool tapped = control && control->presses != button->devicePresses;
    if (control) button->devicePresses = control->presses;
    if (magnitude < zone && tapped && !button->get_pressed()) {
      // Pressed and let go since the last read: counted as a press at its
      // own time, released in the step after the one that shows it.
      button->press(control->pressedAtMs);
      button->releaseKeepingUnseenPress(changedAt);
    } else if (magnitude < zone) {
      // With a dead zone of 0.15, a value of 0.1 releases and -0.3 presses, since only the
      // magnitude matters. A value exactly on the dead zone takes neither branch and keeps the
      // button as it was.
      button->release(changedAt);
    } else if (magnitude > zone) {
      button->press(changedAt);
    }
  }
  for (const auto& button : buttons) {
    if (button) button->update();
  }
}

std::string BkGamepad::toString() const {
  return BkStringUtil::getDebugString({
      LabelValuePair::weak("id", rt::Dynamic(id)),
      LabelValuePair::weak("model", rt::Dynamic(nameOf(model_))),
      LabelValuePair::weak("deadZone", rt::Dynamic(get_deadZone())),
  });
}

// Creates the button on first use. Asking for raw id 20 when there are 6 slots grows the list to
// 21 and fills only slot 20, so the slots between stay null and every loop over `buttons` has to
// check for that.
BkGamepadButton* BkGamepad::getButton(int32_t rawID) {
  if (rawID < 0 || rawID > kMaxRawID || !connected) return nullptr;
  const auto index = static_cast<size_t>(rawID);
  if (index >= buttons.size()) buttons.resize(index + 1);
  if (!buttons[index]) buttons[index] = std::make_unique<BkGamepadButton>(rawID);
  return buttons[index].get();
}

// Looks up without creating, so queries never grow the list and `update` can tell a first read by
// the null result.
const BkGamepadButton* BkGamepad::buttonAt(int32_t rawID) const {
  if (rawID < 0 || static_cast<size_t>(rawID) >= buttons.size()) return nullptr;
  return buttons[static_cast<size_t>(rawID)].get();
}

// ANY and NONE are answered from all buttons before the mapping is asked, and NONE is the exact
// opposite of ANY for the same state. Without a mapping the raw id is -1, which matches no button
// and gives false.
bool BkGamepad::checkStatus(int32_t id, BkInputState state) const {
  if (id == I::ANY) return anyButton(state);
  if (id == I::NONE) return !anyButton(state);
  return checkStatusRaw(mapping ? mapping->getRawID(id) : -1, state);
}

// ANY and NONE name no single button, so they have no press time; the same answer is given for a
// button that was never created.
double BkGamepad::pressTimeOf(int32_t id) const {
  if (id == I::ANY || id == I::NONE || !mapping) return BkInput::kNoTime;
  const BkGamepadButton* button = buttonAt(mapping->getRawID(id));
  return button ? button->pressTimeMs : BkInput::kNoTime;
}

bool BkGamepad::checkStatusRaw(int32_t rawID, BkInputState state) const {
  const BkGamepadButton* button = buttonAt(rawID);
  return button && button->hasState(state);
}

bool BkGamepad::anyButton(BkInputState state) const {
  for (const auto& button : buttons) {
    if (button && button->hasState(state)) return true;
  }
  return false;
}

bool BkGamepad::anyInput() const {
  if (anyButton(PRESSED)) return true;
  for (double value : axis) {
    if (value != 0) return true;
  }
  return false;
}

// True as soon as one id matches. A null or empty list gives false, and since each id goes through
// `checkStatus`, ANY and NONE work inside the list; the raw variant has no such special ids.
bool BkGamepad::checkButtonArrayState(const std::vector<int32_t>* ids, BkInputState state) const {
  if (!ids) return false;
  for (int32_t id : *ids) {
    if (checkStatus(id, state)) return true;
  }
  return false;
}

bool BkGamepad::checkButtonArrayStateRaw(const std::vector<int32_t>* rawIDs, BkInputState state) const {
  if (!rawIDs) return false;
  for (int32_t rawID : *rawIDs) {
    if (checkStatusRaw(rawID, state)) return true;
  }
  return false;
}

bool BkGamepad::anyPressed(const std::vector<int32_t>& ids) const { return checkButtonArrayState(&ids, PRESSED); }

bool BkGamepad::anyJustPressed(const std::vector<int32_t>& ids) const {
  return checkButtonArrayState(&ids, JUST_PRESSED);
}

bool BkGamepad::anyJustReleased(const std::vector<int32_t>& ids) const {
  return checkButtonArrayState(&ids, JUST_RELEASED);
}

bool BkGamepad::anyPressedRaw(const std::vector<int32_t>& rawIDs) const {
  return checkButtonArrayStateRaw(&rawIDs, PRESSED);
}

bool BkGamepad::anyJustPressedRaw(const std::vector<int32_t>& rawIDs) const {
  return checkButtonArrayStateRaw(&rawIDs, JUST_PRESSED);
}

bool BkGamepad::anyJustReleasedRaw(const std::vector<int32_t>& rawIDs) const {
  return checkButtonArrayStateRaw(&rawIDs, JUST_RELEASED);
}

// Goes by ascending raw id, so "first" means the lowest id and not the earliest press. If buttons
// 7 and then 2 were pressed, the answer is 2; -1 means no button passed the test.
template <class Test>
int32_t BkGamepad::firstRawIDWhere(Test&& test) const {
  for (const auto& button : buttons) {
    if (button && test(*button)) return button->ID;
  }
  return -1;
}

int32_t BkGamepad::firstPressedRawID() const {
  return firstRawIDWhere([](const BkGamepadButton& b) { return b.get_pressed(); });
}

int32_t BkGamepad::firstJustPressedRawID() const {
  // Compares the exact state, whereas `firstPressedRawID` asks the button whether it is down at
  // all.
  return firstRawIDWhere([](const BkGamepadButton& b) { return b.current == JUST_PRESSED; });
}

int32_t BkGamepad::firstJustReleasedRawID() const {
  return firstRawIDWhere([](const BkGamepadButton& b) { return b.current == JUST_RELEASED; });
}

// No button in the state is no input at all, whatever a mapping would make of raw id -1.
int32_t BkGamepad::logicalOf(int32_t rawID) const { return mapping && rawID >= 0 ? mapping->getID(rawID) : I::NONE; }

int32_t BkGamepad::firstPressedID() const { return logicalOf(firstPressedRawID()); }

int32_t BkGamepad::firstJustPressedID() const { return logicalOf(firstJustPressedRawID()); }

int32_t BkGamepad::firstJustReleasedID() const { return logicalOf(firstJustReleasedRawID()); }

std::optional<std::string> BkGamepad::getInputLabel(int32_t id) const {
  return mapping ? mapping->getInputLabel(id) : std::nullopt;
}

// Reads the device directly, without any dead zone. A missing or disabled device, an id out of
// range or a missing control gives 0. Only stick axes are flipped, so a trigger keeps its sign.
double BkGamepad::getAxisValue(int32_t rawAxisID) const {
  if (rawAxisID == -1) return 0;
  double value = 0;
  if (_device && _device->enabled && rawAxisID >= 0 && rawAxisID < _device->numControls()) {
    if (const host::GameInputControl* control = _device->getControlAt(rawAxisID)) value = control->value;
  }
  if (isAxisForAnalogStick(rawAxisID) && mapping && mapping->isAxisFlipped(rawAxisID)) value = -value;
  return value;
}

double BkGamepad::applyAxisFlip(double value, int32_t rawAxisID) const {
  return mapping && mapping->isAxisFlipped(rawAxisID) ? -value : value;
}

double BkGamepad::getAxis(int32_t id) const { return getAxisRaw(mapping ? mapping->getRawID(id) : -1); }

double BkGamepad::getAxisRaw(int32_t rawAxisID) const { return getAnalogAxisValueIndependent(rawAxisID); }

double BkGamepad::getAnalogAxisValueIndependent(int32_t rawAxisID) const {
  const double value = getAxisValue(rawAxisID);
  return std::fabs(value) > get_deadZone() ? value : 0;
}

// Judges the stick by its distance from the centre, so a diagonal push counts sooner than with
// separate axes. With x and y both 0.12 and a dead zone of 0.15, the length is about 0.17 and the
// axis reads 0.12, where the independent mode would give 0.
double BkGamepad::getAnalogAxisValueCircular(const BkGamepadAnalogStick* stick, int32_t rawAxisID) const {
  if (!stick) return 0;
  const double length = std::hypot(getAxisValue(stick->x), getAxisValue(stick->y));
  return length > get_deadZone() ? getAxisValue(rawAxisID) : 0;
}

double BkGamepad::getAnalogXAxisValue(const BkGamepadAnalogStick* stick) const {
  if (!stick) return 0;
  return deadZoneMode == BkGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->x)
                                                         : getAnalogAxisValueIndependent(stick->x);
}

double BkGamepad::getAnalogYAxisValue(const BkGamepadAnalogStick* stick) const {
  if (!stick) return 0;
  return deadZoneMode == BkGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->y)
                                                         : getAnalogAxisValueIndependent(stick->y);
}

double BkGamepad::getXAxis(int32_t id) const {
  return getAnalogXAxisValue(mapping ? mapping->getAnalogStick(id) : nullptr);
}

double BkGamepad::getYAxis(int32_t id) const {
  return getAnalogYAxisValue(mapping ? mapping->getAnalogStick(id) : nullptr);
}

rt::Ref<BkPoint> BkGamepad::getAnalogAxes(int32_t id) const {
  return BkPoint::get(getXAxis(id), getYAxis(id));
}

// The left stick is asked first. The stick belongs to the mapping, and null means the raw id is no
// stick axis, which is what `isAxisForAnalogStick` relies on.
BkGamepadAnalogStick* BkGamepad::getAnalogStickByAxis(int32_t rawAxisID) const {
  if (!mapping) return nullptr;
  if (mapping->leftStick && mapping->leftStick->hasAxis(rawAxisID)) return mapping->leftStick.get();
  if (mapping->rightStick && mapping->rightStick->hasAxis(rawAxisID)) return mapping->rightStick.get();
  return nullptr;
}

bool BkGamepad::isAxisForAnalogStick(int32_t rawAxisID) const { return getAnalogStickByAxis(rawAxisID) != nullptr; }

void BkGamepad::handleAxisMove(int32_t rawAxisID, double newValue, double oldValue) {
  // Both readings are flipped alike, so that old and new stay comparable and the signs match the
  // directions below.
  newValue = applyAxisFlip(newValue, rawAxisID);
  oldValue = applyAxisFlip(oldValue, rawAxisID);
  const BkGamepadAnalogStick* stick = getAnalogStickByAxis(rawAxisID);
  if (!stick || stick->mode == BkAnalogToDigitalMode::ONLY_ANALOG) return;
  // Each half of the axis is checked on its own, so a jump from one side straight to the other
  // releases one direction and presses the opposite one in the same read.
  handleAxisMoveSub(stick, rawAxisID, newValue, oldValue, 1.0);
  handleAxisMoveSub(stick, rawAxisID, newValue, oldValue, -1.0);
}

// Handles one half of an axis; `sign` turns the negative half into positive numbers so one
// comparison serves both. Negative means left on x and up on y.
void BkGamepad::handleAxisMoveSub(const BkGamepadAnalogStick* stick, int32_t rawAxisID, double value,
                                  double oldValue, double sign) {
  if (!stick) return;
  int32_t direction = -1;
  if (rawAxisID == stick->x) {
    direction = sign < 0 ? stick->rawLeft : stick->rawRight;
  } else if (rawAxisID == stick->y) {
    direction = sign < 0 ? stick->rawUp : stick->rawDown;
  }
  const double threshold = stick->digitalThreshold;
  // Acts only when the threshold is crossed, not while the stick is held. With a threshold of 0.5,
  // going from 0.2 to 0.8 presses right, 0.8 to 0.9 does nothing, and 0.9 to 0.5 releases it, as
  // the threshold itself counts as released.
  if (sign * value > threshold && sign * oldValue <= threshold) {
    if (BkGamepadButton* button = getButton(direction)) button->press();
  } else if (sign * value <= threshold && sign * oldValue > threshold) {
    if (BkGamepadButton* button = getButton(direction)) button->release();
  }
}

}  // namespace brindlekit
