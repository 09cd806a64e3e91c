/*
 * Maps a Wii Remote behind a Mayflash adapter, whose layout depends on what is plugged into the
 * remote. The attachment picks one of three table pairs, for the nunchuk, the classic controller
 * or the bare remote, and set_attachment swaps the sticks to match. Each getID table has a getRaw
 * partner, and the two should be edited together.
 */
#include "brindlekit/input/gamepad/mappings/MayflashWiiRemoteMapping.h"

#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/id/MayflashWiiRemoteID.h"
#include "brindlekit/input/gamepad/mappings/WiiRemoteMapping.h"

namespace brindlekit {

using I = BkGamepadInputID;
using M = MayflashWiiRemoteID;

// Any attachment other than the two tested, including an empty one, is read as the bare remote.
int32_t MayflashWiiRemoteMapping::getID(int32_t rawID) const {
  if (attachment == BkGamepadAttachment::WII_NUNCHUCK) return getIDNunchuk(rawID);
  if (attachment == BkGamepadAttachment::WII_CLASSIC_CONTROLLER) return getIDClassicController(rawID);
  return getIDDefault(rawID);
}

int32_t MayflashWiiRemoteMapping::getRawID(int32_t id) const {
  if (attachment == BkGamepadAttachment::WII_NUNCHUCK) return getRawNunchuk(id);
  if (attachment == BkGamepadAttachment::WII_CLASSIC_CONTROLLER) return getRawClassicController(id);
  return getRawDefault(id);
}

// Change the attachment through this method, not by writing the field: the field alone would
// switch the tables but leave the previous layout's sticks in place. The base's construct calls it
// before initValues, which here touches only supportsPointer, so the sticks chosen here stay.
std::optional<BkGamepadAttachment> MayflashWiiRemoteMapping::set_attachment(
    std::optional<BkGamepadAttachment> value) {
  const bool classic = value == BkGamepadAttachment::WII_CLASSIC_CONTROLLER;
  const bool withStick = classic || value == BkGamepadAttachment::WII_NUNCHUCK;
  // Without a stick attachment the remote's d-pad stands in as the left stick, so getAnalogStick
  // still returns one for it.
  leftStick = withStick ? M::LEFT_ANALOG_STICK : M::REMOTE_DPAD;
  // Clearing the right stick matters when a classic controller is replaced: getAnalogStick then
  // gives null, and state checks on that stick give false.
  rightStick = classic ? M::RIGHT_ANALOG_STICK : nullptr;
  return BkGamepadMapping::set_attachment(value);
}

// The Wii label depends on the attachment and wins when there is one. Only the fallback to the
// base checks that the input has a raw id.
std::optional<std::string> MayflashWiiRemoteMapping::getInputLabel(int32_t id) const {
  if (auto label = WiiRemoteMapping::getWiiInputLabel(id, attachment)) return label;
  return BkGamepadMapping::getInputLabel(id);
}

// C and Z become the left shoulder and left trigger; this layout has no right-hand counterparts.
int32_t MayflashWiiRemoteMapping::getIDNunchuk(int32_t rawID) const {
  switch (rawID) {
    case M::NUNCHUK_A: return I::A;
    case M::NUNCHUK_B: return I::B;
    case M::NUNCHUK_ONE: return I::X;
    case M::NUNCHUK_TWO: return I::Y;
    case M::NUNCHUK_C: return I::LEFT_SHOULDER;
    case M::NUNCHUK_Z: return I::LEFT_TRIGGER;
    case M::NUNCHUK_MINUS: return I::BACK;
    case M::NUNCHUK_PLUS: return I::START;
    case M::NUNCHUK_HOME: return I::GUIDE;
    case M::NUNCHUK_DPAD_UP: return I::DPAD_UP;
    case M::NUNCHUK_DPAD_DOWN: return I::DPAD_DOWN;
    case M::NUNCHUK_DPAD_LEFT: return I::DPAD_LEFT;
    case M::NUNCHUK_DPAD_RIGHT: return I::DPAD_RIGHT;
    default: return I::NONE;
  }
}

// The face buttons are crossed: raw CLASSIC_B is logical A and CLASSIC_A is logical B, and
// likewise for X and Y. ZL and ZR act as the shoulders, L and R as the triggers.
int32_t MayflashWiiRemoteMapping::getIDClassicController(int32_t rawID) const {
  switch (rawID) {
    case M::CLASSIC_B: return I::A;
    case M::CLASSIC_A: return I::B;
    case M::CLASSIC_Y: return I::X;
    case M::CLASSIC_X: return I::Y;
    case M::CLASSIC_ZL: return I::LEFT_SHOULDER;
    case M::CLASSIC_ZR: return I::RIGHT_SHOULDER;
    case M::CLASSIC_L: return I::LEFT_TRIGGER;
    case M::CLASSIC_R: return I::RIGHT_TRIGGER;
    case M::CLASSIC_SELECT: return I::BACK;
    case M::CLASSIC_START: return I::START;
    case M::CLASSIC_HOME: return I::GUIDE;
    case M::CLASSIC_DPAD_UP: return I::DPAD_UP;
    case M::CLASSIC_DPAD_DOWN: return I::DPAD_DOWN;
    case M::CLASSIC_DPAD_LEFT: return I::DPAD_LEFT;
    case M::CLASSIC_DPAD_RIGHT: return I::DPAD_RIGHT;
    // Works on the members set by set_attachment, which for this attachment hold both classic
    // sticks.
    default: return stickDirectionID(rawID);
  }
}

// The d-pad's raw ids stay DPAD inputs here, never stick directions, although the left stick is
// also the d-pad object.
int32_t MayflashWiiRemoteMapping::getIDDefault(int32_t rawID) const {
  switch (rawID) {
    case M::REMOTE_A: return I::A;
    case M::REMOTE_B: return I::B;
    case M::REMOTE_ONE: return I::X;
    case M::REMOTE_TWO: return I::Y;
    case M::REMOTE_MINUS: return I::BACK;
    case M::REMOTE_PLUS: return I::START;
    case M::REMOTE_HOME: return I::GUIDE;
    case M::REMOTE_DPAD_UP: return I::DPAD_UP;
    case M::REMOTE_DPAD_DOWN: return I::DPAD_DOWN;
    case M::REMOTE_DPAD_LEFT: return I::DPAD_LEFT;
    case M::REMOTE_DPAD_RIGHT: return I::DPAD_RIGHT;
    default: return I::NONE;
  }
}

int32_t MayflashWiiRemoteMapping::getRawNunchuk(int32_t id) const {
  switch (id) {
    case I::A: return M::NUNCHUK_A;
    case I::B: return M::NUNCHUK_B;
    case I::X: return M::NUNCHUK_ONE;
    case I::Y: return M::NUNCHUK_TWO;
    case I::LEFT_SHOULDER: return M::NUNCHUK_C;
    case I::LEFT_TRIGGER: return M::NUNCHUK_Z;
    case I::BACK: return M::NUNCHUK_MINUS;
    case I::START: return M::NUNCHUK_PLUS;
    case I::GUIDE: return M::NUNCHUK_HOME;
    case I::DPAD_UP: return M::NUNCHUK_DPAD_UP;
    case I::DPAD_DOWN: return M::NUNCHUK_DPAD_DOWN;
    case I::DPAD_LEFT: return M::NUNCHUK_DPAD_LEFT;
    case I::DPAD_RIGHT: return M::NUNCHUK_DPAD_RIGHT;
    // Only this layout resolves the pointer axes; the other two give -1 for them.
    case I::POINTER_X: return M::NUNCHUK_POINTER_X;
    case I::POINTER_Y: return M::NUNCHUK_POINTER_Y;
    // The null right stick makes each right-stick direction come out as -1.
    default: return stickDirectionRaw(id, M::LEFT_ANALOG_STICK.get(), nullptr);
  }
}

int32_t MayflashWiiRemoteMapping::getRawClassicController(int32_t id) const {
  switch (id) {
    case I::A: return M::CLASSIC_B;
    case I::B: return M::CLASSIC_A;
    case I::X: return M::CLASSIC_Y;
    case I::Y: return M::CLASSIC_X;
    case I::LEFT_SHOULDER: return M::CLASSIC_ZL;
    case I::RIGHT_SHOULDER: return M::CLASSIC_ZR;
    case I::LEFT_TRIGGER: return M::CLASSIC_L;
    case I::RIGHT_TRIGGER: return M::CLASSIC_R;
    case I::BACK: return M::CLASSIC_SELECT;
    case I::START: return M::CLASSIC_START;
    case I::GUIDE: return M::CLASSIC_HOME;
    case I::DPAD_UP: return M::CLASSIC_DPAD_UP;
    case I::DPAD_DOWN: return M::CLASSIC_DPAD_DOWN;
    case I::DPAD_LEFT: return M::CLASSIC_DPAD_LEFT;
    case I::DPAD_RIGHT: return M::CLASSIC_DPAD_RIGHT;
    // In the other layouts ONE and TWO are X and Y. Here those are taken by the classic's own face
    // buttons, so ONE and TWO go to the EXTRA inputs.
    case I::EXTRA_0: return M::CLASSIC_ONE;
    case I::EXTRA_1: return M::CLASSIC_TWO;
    default: return stickDirectionRaw(id, M::LEFT_ANALOG_STICK.get(), M::RIGHT_ANALOG_STICK.get());
  }
}

// Shoulders, triggers, sticks and pointer axes have no raw id on the bare remote, so they give -1
// and get no shared label.
int32_t MayflashWiiRemoteMapping::getRawDefault(int32_t id) const {
  switch (id) {
    case I::A: return M::REMOTE_A;
    case I::B: return M::REMOTE_B;
    case I::X: return M::REMOTE_ONE;
    case I::Y: return M::REMOTE_TWO;
    case I::BACK: return M::REMOTE_MINUS;
    case I::START: return M::REMOTE_PLUS;
    case I::GUIDE: return M::REMOTE_HOME;
    case I::DPAD_UP: return M::REMOTE_DPAD_UP;
    case I::DPAD_DOWN: return M::REMOTE_DPAD_DOWN;
    case I::DPAD_LEFT: return M::REMOTE_DPAD_LEFT;
    case I::DPAD_RIGHT: return M::REMOTE_DPAD_RIGHT;
    default: return -1;
  }
}

}  // namespace brindlekit
