/*
 * Translates Wii Remote input by picking one of three table sets according to the current
 * attachment: nunchuk, classic controller, or the remote alone. getID and getRawID only dispatch;
 * the tables are in the per-attachment methods below them. set_attachment also exchanges the stick
 * definitions, so the attachment has to be set before ids are translated or sticks are read.
 * Labels follow the same split, and an id without a Wii label falls back to the base class.
 */
#include "brindlekit/input/gamepad/mappings/WiiRemoteMapping.h"

#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/id/WiiRemoteID.h"

namespace brindlekit {

using I = BkGamepadInputID;
using W = WiiRemoteID;

// An attachment that holds no value equals neither constant, so it ends in the default table just
// as NONE does. The three tables cannot be merged into one switch, because the same raw number
// stands for different controls.
int32_t WiiRemoteMapping::getID(int32_t rawID) const {
  if (attachment == BkGamepadAttachment::WII_NUNCHUCK) return getIDNunchuk(rawID);
  if (attachment == BkGamepadAttachment::WII_CLASSIC_CONTROLLER) return getIDClassicController(rawID);
  return getIDDefault(rawID);
}

// Has to test the attachment in the same way as getID; otherwise an id translated by one table
// would be turned back by another.
int32_t WiiRemoteMapping::getRawID(int32_t id) const {
  if (attachment == BkGamepadAttachment::WII_NUNCHUCK) return getRawNunchuk(id);
  if (attachment == BkGamepadAttachment::WII_CLASSIC_CONTROLLER) return getRawClassicController(id);
  return getRawDefault(id);
}

bool WiiRemoteMapping::isAxisForMotion(int32_t axisID) const {
  // An empty attachment equals neither value, so it reports no motion axis. With the classic
  // controller, axes 2 and 3 must give false, or the movement of its right stick would be taken
  // for tilt.
  const bool tiltAttachment =
      attachment == BkGamepadAttachment::NONE || attachment == BkGamepadAttachment::WII_NUNCHUCK;
  return tiltAttachment && (axisID == 2 || axisID == 3);
}

// Chooses the sticks from the new value, not from the stored attachment, which still holds the old
// one at this point. A classic controller gets both analog sticks and a nunchuk gets the left one
// only. NONE or an empty value makes the remote's DPAD act as the left stick and clears the right,
// so nothing remains of an attachment that was unplugged.
std::optional<BkGamepadAttachment> WiiRemoteMapping::set_attachment(std::optional<BkGamepadAttachment> value) {
  const bool classic = value == BkGamepadAttachment::WII_CLASSIC_CONTROLLER;
  const bool withStick = classic || value == BkGamepadAttachment::WII_NUNCHUCK;
  leftStick = withStick ? W::LEFT_ANALOG_STICK : W::REMOTE_DPAD;
  rightStick = classic ? W::RIGHT_ANALOG_STICK : nullptr;
  return BkGamepadMapping::set_attachment(value);
}

std::optional<std::string> WiiRemoteMapping::getInputLabel(int32_t id) const {
  // An empty result means that the Wii tables have no name for this id, not that the id is
  // invalid.
  if (auto label = getWiiInputLabel(id, attachment)) return label;
  return BkGamepadMapping::getInputLabel(id);
}

int32_t WiiRemoteMapping::getIDNunchuk(int32_t rawID) const {
  switch (rawID) {
    case W::NUNCHUK_A: return I::A;
    case W::NUNCHUK_B: return I::B;
    case W::NUNCHUK_ONE: return I::X;
    case W::NUNCHUK_TWO: return I::Y;
    case W::NUNCHUK_C: return I::LEFT_SHOULDER;
    case W::NUNCHUK_Z: return I::LEFT_TRIGGER;
    case W::NUNCHUK_MINUS: return I::BACK;
    case W::NUNCHUK_PLUS: return I::START;
    case W::NUNCHUK_HOME: return I::GUIDE;
    case W::NUNCHUK_DPAD_UP: return I::DPAD_UP;
    case W::NUNCHUK_DPAD_DOWN: return I::DPAD_DOWN;
    case W::NUNCHUK_DPAD_LEFT: return I::DPAD_LEFT;
    case W::NUNCHUK_DPAD_RIGHT: return I::DPAD_RIGHT;
    default: return I::NONE;
  }
}

// The shoulder roles differ from the Switch Pro mapping: here ZL and ZR are the shoulders and L
// and R the triggers. getRawClassicController and getLabelClassicController repeat this choice, so
// ZL becomes LEFT_SHOULDER and is labelled "zl".
int32_t WiiRemoteMapping::getIDClassicController(int32_t rawID) const {
  switch (rawID) {
    case W::CLASSIC_B: return I::A;
    case W::CLASSIC_A: return I::B;
    case W::CLASSIC_Y: return I::X;
    case W::CLASSIC_X: return I::Y;
    case W::CLASSIC_ZL: return I::LEFT_SHOULDER;
    case W::CLASSIC_ZR: return I::RIGHT_SHOULDER;
    case W::CLASSIC_L: return I::LEFT_TRIGGER;
    case W::CLASSIC_R: return I::RIGHT_TRIGGER;
    case W::CLASSIC_SELECT: return I::BACK;
    case W::CLASSIC_START: return I::START;
    case W::CLASSIC_HOME: return I::GUIDE;
    case W::CLASSIC_DPAD_UP: return I::DPAD_UP;
    case W::CLASSIC_DPAD_DOWN: return I::DPAD_DOWN;
    case W::CLASSIC_DPAD_LEFT: return I::DPAD_LEFT;
    case W::CLASSIC_DPAD_RIGHT: return I::DPAD_RIGHT;
    case W::CLASSIC_ONE: return I::EXTRA_0;
    case W::CLASSIC_TWO: return I::EXTRA_1;
    // Only this attachment's table passes unlisted raw ids to the stick direction helper; the
    // other two answer NONE.
    default: return stickDirectionID(rawID);
  }
}

int32_t WiiRemoteMapping::getIDDefault(int32_t rawID) const {
  switch (rawID) {
    case W::REMOTE_A: return I::A;
    case W::REMOTE_B: return I::B;
    case W::REMOTE_ONE: return I::X;
    case W::REMOTE_TWO: return I::Y;
    case W::REMOTE_MINUS: return I::BACK;
    case W::REMOTE_PLUS: return I::START;
    case W::REMOTE_HOME: return I::GUIDE;
    case W::REMOTE_DPAD_UP: return I::DPAD_UP;
    case W::REMOTE_DPAD_DOWN: return I::DPAD_DOWN;
    case W::REMOTE_DPAD_LEFT: return I::DPAD_LEFT;
    case W::REMOTE_DPAD_RIGHT: return I::DPAD_RIGHT;
    default: return I::NONE;
  }
}

// LEFT_SHOULDER and LEFT_TRIGGER are the nunchuk's own two buttons, C and Z; there is no
// right-hand counterpart, so RIGHT_SHOULDER is not in the table.
int32_t WiiRemoteMapping::getRawNunchuk(int32_t id) const {
  switch (id) {
    case I::A: return W::NUNCHUK_A;
    case I::B: return W::NUNCHUK_B;
    case I::X: return W::NUNCHUK_ONE;
    case I::Y: return W::NUNCHUK_TWO;
    case I::LEFT_SHOULDER: return W::NUNCHUK_C;
    case I::LEFT_TRIGGER: return W::NUNCHUK_Z;
    case I::BACK: return W::NUNCHUK_MINUS;
    case I::START: return W::NUNCHUK_PLUS;
    case I::GUIDE: return W::NUNCHUK_HOME;
    case I::DPAD_UP: return W::NUNCHUK_DPAD_UP;
    case I::DPAD_DOWN: return W::NUNCHUK_DPAD_DOWN;
    case I::DPAD_LEFT: return W::NUNCHUK_DPAD_LEFT;
    case I::DPAD_RIGHT: return W::NUNCHUK_DPAD_RIGHT;
    // Tilt is read through raw ids of its own, which differ by attachment; the classic
    // controller's table has no tilt entries.
    case I::TILT_PITCH: return W::NUNCHUK_TILT_PITCH;
    case I::TILT_ROLL: return W::NUNCHUK_TILT_ROLL;
    // The null stands for the missing right stick.
    default: return stickDirectionRaw(id, W::LEFT_ANALOG_STICK.get(), nullptr);
  }
}

int32_t WiiRemoteMapping::getRawClassicController(int32_t id) const {
  switch (id) {
    case I::A: return W::CLASSIC_B;
    case I::B: return W::CLASSIC_A;
    case I::X: return W::CLASSIC_Y;
    case I::Y: return W::CLASSIC_X;
    case I::LEFT_SHOULDER: return W::CLASSIC_ZL;
    case I::RIGHT_SHOULDER: return W::CLASSIC_ZR;
    case I::LEFT_TRIGGER: return W::CLASSIC_L;
    case I::RIGHT_TRIGGER: return W::CLASSIC_R;
    case I::BACK: return W::CLASSIC_SELECT;
    case I::START: return W::CLASSIC_START;
    case I::GUIDE: return W::CLASSIC_HOME;
    case I::DPAD_UP: return W::CLASSIC_DPAD_UP;
    case I::DPAD_DOWN: return W::CLASSIC_DPAD_DOWN;
    case I::DPAD_LEFT: return W::CLASSIC_DPAD_LEFT;
    case I::DPAD_RIGHT: return W::CLASSIC_DPAD_RIGHT;
    case I::EXTRA_0: return W::CLASSIC_ONE;
    case I::EXTRA_1: return W::CLASSIC_TWO;
    default: return stickDirectionRaw(id, W::LEFT_ANALOG_STICK.get(), W::RIGHT_ANALOG_STICK.get());
  }
}

// The remote alone has no shoulder, trigger or analog stick entries, so LEFT_SHOULDER, for
// example, gives -1. A caller must check for that before using the result as a raw id.
int32_t WiiRemoteMapping::getRawDefault(int32_t id) const {
  switch (id) {
    case I::A: return W::REMOTE_A;
    case I::B: return W::REMOTE_B;
    case I::X: return W::REMOTE_ONE;
    case I::Y: return W::REMOTE_TWO;
    case I::BACK: return W::REMOTE_MINUS;
    case I::START: return W::REMOTE_PLUS;
    case I::GUIDE: return W::REMOTE_HOME;
    case I::DPAD_UP: return W::REMOTE_DPAD_UP;
    case I::DPAD_DOWN: return W::REMOTE_DPAD_DOWN;
    case I::DPAD_LEFT: return W::REMOTE_DPAD_LEFT;
    case I::DPAD_RIGHT: return W::REMOTE_DPAD_RIGHT;
    case I::TILT_PITCH: return W::REMOTE_TILT_PITCH;
    case I::TILT_ROLL: return W::REMOTE_TILT_ROLL;
    default: return -1;
  }
}

std::optional<std::string> WiiRemoteMapping::getWiiInputLabel(int32_t id,
                                                                std::optional<BkGamepadAttachment> attachment) {
  // These three names are the same for every attachment, so they are settled first and hold even
  // when the attachment is empty.
  switch (id) {
    case I::BACK: return "minus";
    case I::START: return "plus";
    case I::GUIDE: return "home";
    default: break;
  }
  // The parameter decides here, not a member: the function is static and can label an id for an
  // attachment that no mapping currently has. X, for example, reads "1" with a nunchuk and "y"
  // with a classic controller.
  if (attachment == BkGamepadAttachment::WII_NUNCHUCK) return getLabelNunchuk(id);
  if (attachment == BkGamepadAttachment::WII_CLASSIC_CONTROLLER) return getLabelClassicController(id);
  if (attachment == BkGamepadAttachment::NONE) return getLabelDefault(id);
  return std::nullopt;
}

// A and B are not listed because their engine ids already match the printed letters, so the base's
// label is used.
std::optional<std::string> WiiRemoteMapping::getLabelNunchuk(int32_t id) {
  switch (id) {
    case I::X: return "1";
    case I::Y: return "2";
    case I::LEFT_SHOULDER: return "c";
    case I::LEFT_TRIGGER: return "z";
    default: return std::nullopt;
  }
}

std::optional<std::string> WiiRemoteMapping::getLabelClassicController(int32_t id) {
  switch (id) {
    case I::A: return "b";
    case I::B: return "a";
    case I::X: return "y";
    case I::Y: return "x";
    case I::LEFT_SHOULDER: return "zl";
    case I::RIGHT_SHOULDER: return "zr";
    case I::LEFT_TRIGGER: return "l";
    case I::RIGHT_TRIGGER: return "r";
    case I::EXTRA_0: return "1";
    case I::EXTRA_1: return "2";
    default: return std::nullopt;
  }
}

std::optional<std::string> WiiRemoteMapping::getLabelDefault(int32_t id) {
  switch (id) {
    case I::X: return "1";
    case I::Y: return "2";
    case I::BACK: return "minus";
    case I::START: return "plus";
    case I::GUIDE: return "home";
    default: return std::nullopt;
  }
}

}  // namespace brindlekit
