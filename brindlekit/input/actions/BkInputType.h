#pragma once
// Whether an action or an action input is on/off or carries x and y values.
#include <cstdint>
#include <string>

namespace brindlekit {

enum class BkInputType : int32_t {
  DIGITAL = 0,
  ANALOG = 1,
};

inline std::string nameOf(BkInputType type) { return type == BkInputType::DIGITAL ? "DIGITAL" : "ANALOG"; }

}  // namespace brindlekit
