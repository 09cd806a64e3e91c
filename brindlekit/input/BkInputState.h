#pragma once
// The four states every digital input reports. Transient values (just
// pressed, just released) are seen for exactly one step.
#include <cstdint>

namespace brindlekit {

using BkInputState = int32_t;

namespace BkInputStates {
inline constexpr BkInputState JUST_RELEASED = -1;
inline constexpr BkInputState RELEASED = 0;
inline constexpr BkInputState PRESSED = 1;
inline constexpr BkInputState JUST_PRESSED = 2;
}  // namespace BkInputStates

}  // namespace brindlekit
