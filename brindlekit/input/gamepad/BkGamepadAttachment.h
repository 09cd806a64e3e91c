#pragma once
// The extension plugged into a Wii Remote; every other model uses NONE.
#include <cstdint>
#include <string>

namespace brindlekit {

enum class BkGamepadAttachment : int32_t { WII_NUNCHUCK, WII_CLASSIC_CONTROLLER, NONE };

std::string nameOf(BkGamepadAttachment attachment);

}  // namespace brindlekit
