/*
 * Supplies what the per-model mappings share: the construction order, the neutral translations,
 * the stick lookups and the common labels. A subclass translates buttons in its own switch and
 * hands the remaining ids to the stick direction helpers. Labels depend on getRawID, so a
 * subclass's table also decides which of the shared labels show.
 */
#include "brindlekit/input/gamepad/mappings/BkGamepadMapping.h"

#include "brindlekit/input/gamepad/BkGamepadInputID.h"

namespace brindlekit {

using I = BkGamepadInputID;

std::string nameOf(Manufacturer manufacturer) {
  switch (manufacturer) {
    case Manufacturer::AdobeWindows: return "Manufacturer.AdobeWindows";
    case Manufacturer::GooglePepper: return "Manufacturer.GooglePepper";
    default: return "Manufacturer.Unknown";
  }
}

// Applies the attachment before initValues, so sticks assigned in initValues replace those chosen
// by set_attachment. When no attachment was given, set_attachment is not called and the field
// keeps NONE; an explicit NONE still counts as given.
void BkGamepadMapping::construct() {
  rt::Object::construct();
  if (givenAttachment_) set_attachment(givenAttachment_);
  initValues();
}

int32_t BkGamepadMapping::getID(int32_t) const { return I::NONE; }

int32_t BkGamepadMapping::getRawID(int32_t) const { return -1; }

bool BkGamepadMapping::isAxisFlipped(int32_t) const { return false; }

bool BkGamepadMapping::isAxisForMotion(int32_t) const { return false; }

std::optional<BkGamepadAttachment> BkGamepadMapping::set_attachment(std::optional<BkGamepadAttachment> value) {
  attachment = value;
  return value;
}

// The virtual getRawID acts as a filter: an input the model has no raw id for gets no label, even
// if baseLabel knows one.
std::optional<std::string> BkGamepadMapping::getInputLabel(int32_t id) const {
  if (getRawID(id) == -1) return std::nullopt;
  return baseLabel(id);
}

// The pointer stays owned by the mapping, and is null while that stick is unset.
BkGamepadAnalogStick* BkGamepadMapping::getAnalogStick(int32_t id) const {
  if (id == I::LEFT_ANALOG_STICK) return leftStick.get();
  if (id == I::RIGHT_ANALOG_STICK) return rightStick.get();
  return nullptr;
}

// Compares against the sticks currently held by the mapping, so they must be set first. The first
// match wins: a raw id used by both sticks is reported as a left direction.
int32_t BkGamepadMapping::stickDirectionID(int32_t rawID, bool withRightStick) const {
  if (const BkGamepadAnalogStick* s = leftStick.get()) {
    if (rawID == s->rawUp) return I::LEFT_STICK_DIGITAL_UP;
    if (rawID == s->rawDown) return I::LEFT_STICK_DIGITAL_DOWN;
    if (rawID == s->rawLeft) return I::LEFT_STICK_DIGITAL_LEFT;
    if (rawID == s->rawRight) return I::LEFT_STICK_DIGITAL_RIGHT;
  }
  if (const BkGamepadAnalogStick* s = withRightStick ? rightStick.get() : nullptr) {
    if (rawID == s->rawUp) return I::RIGHT_STICK_DIGITAL_UP;
    if (rawID == s->rawDown) return I::RIGHT_STICK_DIGITAL_DOWN;
    if (rawID == s->rawLeft) return I::RIGHT_STICK_DIGITAL_LEFT;
    if (rawID == s->rawRight) return I::RIGHT_STICK_DIGITAL_RIGHT;
  }
  return I::NONE;
}

int32_t BkGamepadMapping::stickDirectionRaw(int32_t id, const BkGamepadAnalogStick* left,
                                            const BkGamepadAnalogStick* right) {
  // Relies on the ids of the right stick's directions starting at RIGHT_STICK_DIGITAL_UP, with the
  // left ones below it. Unrelated ids also pick a stick here, but end in the default case as -1.
  const BkGamepadAnalogStick* stick = id >= I::RIGHT_STICK_DIGITAL_UP ? right : left;
  if (!stick) return -1;
  switch (id) {
    case I::LEFT_STICK_DIGITAL_UP:
    case I::RIGHT_STICK_DIGITAL_UP: return stick->rawUp;
    case I::LEFT_STICK_DIGITAL_RIGHT:
    case I::RIGHT_STICK_DIGITAL_RIGHT: return stick->rawRight;
    case I::LEFT_STICK_DIGITAL_DOWN:
    case I::RIGHT_STICK_DIGITAL_DOWN: return stick->rawDown;
    case I::LEFT_STICK_DIGITAL_LEFT:
    case I::RIGHT_STICK_DIGITAL_LEFT: return stick->rawLeft;
    default: return -1;
  }
}

// Tilt, pointer and EXTRA inputs have no case and so no label.
std::optional<std::string> BkGamepadMapping::baseLabel(int32_t id) {
  switch (id) {
    case I::A: return "a";
    case I::B: return "b";
    case I::X: return "x";
    case I::Y: return "y";
    case I::LEFT_SHOULDER: return "lb";
    case I::RIGHT_SHOULDER: return "rb";
    case I::BACK: return "back";
    case I::START: return "start";
    case I::LEFT_STICK_CLICK: return "ls-click";
    case I::RIGHT_STICK_CLICK: return "rs-click";
    case I::GUIDE: return "guide";
    case I::DPAD_UP: return "up";
    case I::DPAD_DOWN: return "down";
    case I::DPAD_LEFT: return "left";
    case I::DPAD_RIGHT: return "right";
    case I::LEFT_TRIGGER_BUTTON: return "l2-click";
    case I::RIGHT_TRIGGER_BUTTON: return "r2-click";
    case I::LEFT_TRIGGER: return "lt";
    case I::RIGHT_TRIGGER: return "rt";
    case I::LEFT_ANALOG_STICK: return "ls";
    case I::RIGHT_ANALOG_STICK: return "rs";
    case I::DPAD: return "dpad";
    case I::LEFT_STICK_DIGITAL_UP: return "ls-up";
    case I::LEFT_STICK_DIGITAL_RIGHT: return "ls-right";
    case I::LEFT_STICK_DIGITAL_DOWN: return "ls-down";
    case I::LEFT_STICK_DIGITAL_LEFT: return "ls-left";
    case I::RIGHT_STICK_DIGITAL_UP: return "rs-up";
    case I::RIGHT_STICK_DIGITAL_RIGHT: return "rs-right";
    case I::RIGHT_STICK_DIGITAL_DOWN: return "rs-down";
    case I::RIGHT_STICK_DIGITAL_LEFT: return "rs-left";
    default: return std::nullopt;
  }
}

}  // namespace brindlekit
