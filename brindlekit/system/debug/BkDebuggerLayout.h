#pragma once
// The arrangements the debugger's windows can take.
#include <cstdint>
#include <string>

namespace brindlekit {

enum class BkDebuggerLayout : int32_t { STANDARD, MICRO, BIG, TOP, LEFT, RIGHT };

inline constexpr const char* kDebuggerLayoutNames[] = {"STANDARD", "MICRO", "BIG", "TOP", "LEFT", "RIGHT"};

// "BkDebuggerLayout." followed by the value's name.
inline std::string toString(BkDebuggerLayout layout) {
  return std::string("BkDebuggerLayout.") + kDebuggerLayoutNames[static_cast<int32_t>(layout)];
}

}  // namespace brindlekit
