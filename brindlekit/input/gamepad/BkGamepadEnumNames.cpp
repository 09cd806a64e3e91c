// The text forms of the gamepad enumerations: each value's name.
#include "brindlekit/input/gamepad/BkAnalogToDigitalMode.h"
#include "brindlekit/input/gamepad/BkGamepadAttachment.h"
#include "brindlekit/input/gamepad/BkGamepadDeadZoneMode.h"
#include "brindlekit/input/gamepad/BkGamepadModel.h"

namespace brindlekit {

namespace {

// N is deduced from the table, so the bound test follows the table's length by itself. The
// enumerator's number is the position in the table.
template <size_t N, class E>
std::string nameIn(const char* const (&names)[N], E value) {
  // A negative value becomes a huge unsigned number here, so the single test below rejects it
  // along with values past the end; both give an empty text.
  const auto index = static_cast<size_t>(value);
  return index < N ? names[index] : "";
}

}  // namespace

std::string nameOf(BkGamepadModel model) {
  // The entries must stand in the enumerators' order, since only the position ties a name to its
  // value.
  static const char* const names[] = {"LOGITECH", "OUYA", "PS4", "PSVITA", "XINPUT", "MAYFLASH_WII_REMOTE",
                                      "WII_REMOTE", "MFI", "SWITCH_PRO", "SWITCH_JOYCON_LEFT",
                                      "SWITCH_JOYCON_RIGHT", "UNKNOWN"};
  return nameIn(names, model);
}

std::string nameOf(BkGamepadAttachment attachment) {
  // WII_CLASSIC_CONTROLLER is 1 and so picks the second entry.
  static const char* const names[] = {"WII_NUNCHUCK", "WII_CLASSIC_CONTROLLER", "NONE"};
  return nameIn(names, attachment);
}

std::string nameOf(BkAnalogToDigitalMode mode) {
  static const char* const names[] = {"BOTH", "ONLY_DIGITAL", "ONLY_ANALOG"};
  return nameIn(names, mode);
}

std::string nameOf(BkGamepadDeadZoneMode mode) {
  static const char* const names[] = {"INDEPENDENT_AXES", "CIRCULAR"};
  return nameIn(names, mode);
}

}  // namespace brindlekit
