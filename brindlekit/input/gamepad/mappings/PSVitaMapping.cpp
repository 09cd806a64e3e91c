/*
 * Translates between the raw button ids of a PlayStation Vita and the engine's shared input ids,
 * in both directions, and supplies the label of each button. getID and getRawID are mirrored
 * switches; an id they do not list goes on to the base's stick direction helpers. initValues
 * provides the two stick definitions, and isAxisFlipped reads the same definitions to find the y
 * axes.
 */
#include "brindlekit/input/gamepad/mappings/PSVitaMapping.h"

#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/id/PSVitaID.h"

namespace brindlekit {

using I = BkGamepadInputID;

void PSVitaMapping::initValues() {
  leftStick = PSVitaID::LEFT_ANALOG_STICK;
  rightStick = PSVitaID::RIGHT_ANALOG_STICK;
}

// Must stay the inverse of getRawID: a pair changed in one switch needs the same change in the
// other, or a button would not survive the round trip.
int32_t PSVitaMapping::getID(int32_t rawID) const {
  switch (rawID) {
    case PSVitaID::X: return I::A;
    case PSVitaID::CIRCLE: return I::B;
    case PSVitaID::SQUARE: return I::X;
    case PSVitaID::TRIANGLE: return I::Y;
    case PSVitaID::SELECT: return I::BACK;
    case PSVitaID::START: return I::START;
    case PSVitaID::L: return I::LEFT_SHOULDER;
    case PSVitaID::R: return I::RIGHT_SHOULDER;
    case PSVitaID::DPAD_UP: return I::DPAD_UP;
    case PSVitaID::DPAD_DOWN: return I::DPAD_DOWN;
    case PSVitaID::DPAD_LEFT: return I::DPAD_LEFT;
    case PSVitaID::DPAD_RIGHT: return I::DPAD_RIGHT;
    default: break;
  }
  return stickDirectionID(rawID, true);
}

int32_t PSVitaMapping::getRawID(int32_t id) const {
  switch (id) {
    case I::A: return PSVitaID::X;
    case I::B: return PSVitaID::CIRCLE;
    case I::X: return PSVitaID::SQUARE;
    case I::Y: return PSVitaID::TRIANGLE;
    case I::BACK: return PSVitaID::SELECT;
    case I::START: return PSVitaID::START;
    case I::LEFT_SHOULDER: return PSVitaID::L;
    case I::RIGHT_SHOULDER: return PSVitaID::R;
    case I::DPAD_UP: return PSVitaID::DPAD_UP;
    case I::DPAD_DOWN: return PSVitaID::DPAD_DOWN;
    case I::DPAD_LEFT: return PSVitaID::DPAD_LEFT;
    case I::DPAD_RIGHT: return PSVitaID::DPAD_RIGHT;
    default: break;
  }
  return stickDirectionRaw(id, PSVitaID::LEFT_ANALOG_STICK.get(), PSVitaID::RIGHT_ANALOG_STICK.get());
}

// Each stick is tested for null before its y axis number is read, so a stick that is not set
// simply matches no axis.
bool PSVitaMapping::isAxisFlipped(int32_t axisID) const {
  const BkGamepadAnalogStick* left = PSVitaID::LEFT_ANALOG_STICK.get();
  const BkGamepadAnalogStick* right = PSVitaID::RIGHT_ANALOG_STICK.get();
  return (left && axisID == left->y) || (right && axisID == right->y);
}

// Takes an engine id, not a raw one: raw CIRCLE becomes B in getID, and B reads "circle" here.
std::optional<std::string> PSVitaMapping::getInputLabel(int32_t id) const {
  switch (id) {
    case I::A: return "x";
    case I::B: return "circle";
    case I::X: return "square";
    case I::Y: return "triangle";
    case I::BACK: return "select";
    case I::LEFT_SHOULDER: return "l1";
    case I::RIGHT_SHOULDER: return "r1";
    case I::LEFT_TRIGGER: return "l2";
    case I::RIGHT_TRIGGER: return "r2";
    default: return BkGamepadMapping::getInputLabel(id);
  }
}

}  // namespace brindlekit
