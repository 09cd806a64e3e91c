/*
 * Translates logical gamepad inputs between their names and their numbers. One table of pairs
 * fills two maps, one for each direction, so the two conversions cannot disagree. initStatics has
 * to run before either conversion: until then both maps are empty, so texts give NONE and values
 * have no name.
 */
#include "brindlekit/input/gamepad/BkGamepadInputID.h"

#include <cctype>
#include <utility>
#include <vector>

namespace brindlekit {

std::map<std::string, int32_t> BkGamepadInputID::fromStringMap;
std::map<int32_t, std::string> BkGamepadInputID::toStringMap;

void BkGamepadInputID::initStatics() {
  using I = BkGamepadInputID;
  // NONE is left out on purpose of lookup: the text "NONE" still gives -1 through the miss path of
  // fromString, while toString(-1) returns nothing. The values must stay distinct, because a
  // repeated one would keep only its last name in toStringMap.
  static const std::vector<std::pair<const char*, int32_t>> names = {
      {"ANY", I::ANY}, {"A", I::A}, {"B", I::B}, {"X", I::X}, {"Y", I::Y},
      {"LEFT_SHOULDER", I::LEFT_SHOULDER}, {"RIGHT_SHOULDER", I::RIGHT_SHOULDER}, {"BACK", I::BACK},
      {"START", I::START}, {"LEFT_STICK_CLICK", I::LEFT_STICK_CLICK}, {"RIGHT_STICK_CLICK", I::RIGHT_STICK_CLICK},
      {"GUIDE", I::GUIDE}, {"DPAD_UP", I::DPAD_UP}, {"DPAD_DOWN", I::DPAD_DOWN}, {"DPAD_LEFT", I::DPAD_LEFT},
      {"DPAD_RIGHT", I::DPAD_RIGHT}, {"LEFT_TRIGGER_BUTTON", I::LEFT_TRIGGER_BUTTON},
      {"RIGHT_TRIGGER_BUTTON", I::RIGHT_TRIGGER_BUTTON}, {"LEFT_TRIGGER", I::LEFT_TRIGGER},
      {"RIGHT_TRIGGER", I::RIGHT_TRIGGER}, {"LEFT_ANALOG_STICK", I::LEFT_ANALOG_STICK},
      {"RIGHT_ANALOG_STICK", I::RIGHT_ANALOG_STICK}, {"DPAD", I::DPAD}, {"TILT_PITCH", I::TILT_PITCH},
      {"TILT_ROLL", I::TILT_ROLL}, {"POINTER_X", I::POINTER_X}, {"POINTER_Y", I::POINTER_Y}, {"EXTRA_0", I::EXTRA_0},
      {"EXTRA_1", I::EXTRA_1}, {"EXTRA_2", I::EXTRA_2}, {"EXTRA_3", I::EXTRA_3},
      {"LEFT_STICK_DIGITAL_UP", I::LEFT_STICK_DIGITAL_UP}, {"LEFT_STICK_DIGITAL_RIGHT", I::LEFT_STICK_DIGITAL_RIGHT},
      {"LEFT_STICK_DIGITAL_DOWN", I::LEFT_STICK_DIGITAL_DOWN}, {"LEFT_STICK_DIGITAL_LEFT", I::LEFT_STICK_DIGITAL_LEFT},
      {"RIGHT_STICK_DIGITAL_UP", I::RIGHT_STICK_DIGITAL_UP},
      {"RIGHT_STICK_DIGITAL_RIGHT", I::RIGHT_STICK_DIGITAL_RIGHT},
      {"RIGHT_STICK_DIGITAL_DOWN", I::RIGHT_STICK_DIGITAL_DOWN},
      {"RIGHT_STICK_DIGITAL_LEFT", I::RIGHT_STICK_DIGITAL_LEFT},
  };
  // Clearing first lets a second call rebuild the maps without leftovers.
  fromStringMap.clear();
  toStringMap.clear();
  for (const auto& [name, value] : names) {
    fromStringMap[name] = value;
    toStringMap[value] = name;
  }
}

int32_t BkGamepadInputID::fromString(const std::string& name) {
  std::string upper = name;
  // The keys are upper case, so "dpad_up" is found as DPAD_UP. The cast to unsigned char is needed
  // because toupper is undefined for negative char values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto it = fromStringMap.find(upper);
  return it == fromStringMap.end() ? NONE : it->second;
}

std::optional<std::string> BkGamepadInputID::toString(int32_t value) {
  auto it = toStringMap.find(value);
  if (it == toStringMap.end()) return std::nullopt;
  return it->second;
}

}  // namespace brindlekit
