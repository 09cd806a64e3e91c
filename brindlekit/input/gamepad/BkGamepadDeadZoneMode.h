#pragma once
// How stick reads apply the dead zone: each axis on its own, or the length
// of the stick's two axes taken together.
#include <cstdint>
#include <string>

namespace brindlekit {

enum class BkGamepadDeadZoneMode : int32_t { INDEPENDENT_AXES, CIRCULAR };

std::string nameOf(BkGamepadDeadZoneMode mode);

}  // namespace brindlekit
