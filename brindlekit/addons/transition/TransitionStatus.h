#pragma once
// Where a transition effect (and each of its tiles) stands: moving towards
// covered or uncovered, or resting empty or full.
#include <cstdint>

namespace brindlekit {

namespace TransitionStatus {
constexpr int32_t NONE = -1;
constexpr int32_t IN = 0;     // covering
constexpr int32_t OUT = 1;    // uncovering
constexpr int32_t EMPTY = 2;  // nothing covered
constexpr int32_t FULL = 3;   // the region fully covered
}  // namespace TransitionStatus

}  // namespace brindlekit
