/*
 * Maps Logitech's numbered buttons to logical inputs and back, and labels them by number. getID
 * and getRawID are mirror tables, so a change to one needs the same change in the other. Both
 * leave ids outside their switch to the base's stick direction helpers.
 */
#include "brindlekit/input/gamepad/mappings/LogitechMapping.h"

#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/id/LogitechID.h"

namespace brindlekit {

using I = BkGamepadInputID;

// getID finds stick directions through these two members, so before this runs it gives NONE for
// them.
void LogitechMapping::initValues() {
  leftStick = LogitechID::LEFT_ANALOG_STICK;
  rightStick = LogitechID::RIGHT_ANALOG_STICK;
}

// The numbers don't follow the logical order: ONE is X, TWO is A, THREE is B and FOUR is Y. The
// triggers are translated here as SEVEN and EIGHT.
int32_t LogitechMapping::getID(int32_t rawID) const {
  switch (rawID) {
    case LogitechID::ONE: return I::X;
    case LogitechID::TWO: return I::A;
    case LogitechID::THREE: return I::B;
    case LogitechID::FOUR: return I::Y;
    case LogitechID::FIVE: return I::LEFT_SHOULDER;
    case LogitechID::SIX: return I::RIGHT_SHOULDER;
    case LogitechID::SEVEN: return I::LEFT_TRIGGER;
    case LogitechID::EIGHT: return I::RIGHT_TRIGGER;
    case LogitechID::NINE: return I::BACK;
    case LogitechID::TEN: return I::START;
    case LogitechID::LEFT_STICK_CLICK: return I::LEFT_STICK_CLICK;
    case LogitechID::RIGHT_STICK_CLICK: return I::RIGHT_STICK_CLICK;
    case LogitechID::DPAD_UP: return I::DPAD_UP;
    case LogitechID::DPAD_DOWN: return I::DPAD_DOWN;
    case LogitechID::DPAD_LEFT: return I::DPAD_LEFT;
    case LogitechID::DPAD_RIGHT: return I::DPAD_RIGHT;
    case LogitechID::LOGITECH: return I::GUIDE;
    default: break;
  }
  return stickDirectionID(rawID, true);
}

int32_t LogitechMapping::getRawID(int32_t id) const {
  switch (id) {
    case I::X: return LogitechID::ONE;
    case I::A: return LogitechID::TWO;
    case I::B: return LogitechID::THREE;
    case I::Y: return LogitechID::FOUR;
    case I::LEFT_SHOULDER: return LogitechID::FIVE;
    case I::RIGHT_SHOULDER: return LogitechID::SIX;
    case I::LEFT_TRIGGER: return LogitechID::SEVEN;
    case I::RIGHT_TRIGGER: return LogitechID::EIGHT;
    case I::BACK: return LogitechID::NINE;
    case I::START: return LogitechID::TEN;
    case I::LEFT_STICK_CLICK: return LogitechID::LEFT_STICK_CLICK;
    case I::RIGHT_STICK_CLICK: return LogitechID::RIGHT_STICK_CLICK;
    case I::DPAD_UP: return LogitechID::DPAD_UP;
    case I::DPAD_DOWN: return LogitechID::DPAD_DOWN;
    case I::DPAD_LEFT: return LogitechID::DPAD_LEFT;
    case I::DPAD_RIGHT: return LogitechID::DPAD_RIGHT;
    case I::GUIDE: return LogitechID::LOGITECH;
    default: break;
  }
  // Takes the sticks from LogitechID rather than from the members, so this direction works even
  // before initValues.
  return stickDirectionRaw(id, LogitechID::LEFT_ANALOG_STICK.get(), LogitechID::RIGHT_ANALOG_STICK.get());
}

// Labels match the raw button, not the logical letter: A is sent to TWO by getRawID and so reads
// "2". Changing a pairing in the tables means changing its label here. Inputs not listed, such as
// the stick clicks, use the shared labels.
std::optional<std::string> LogitechMapping::getInputLabel(int32_t id) const {
  switch (id) {
    case I::X: return "1";
    case I::A: return "2";
    case I::B: return "3";
    case I::Y: return "4";
    case I::LEFT_SHOULDER: return "5";
    case I::RIGHT_SHOULDER: return "6";
    case I::LEFT_TRIGGER: return "7";
    case I::RIGHT_TRIGGER: return "8";
    case I::BACK: return "9";
    case I::START: return "10";
    case I::GUIDE: return "logitech";
    default: return BkGamepadMapping::getInputLabel(id);
  }
}

}  // namespace brindlekit
