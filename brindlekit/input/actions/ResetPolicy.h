#pragma once
// What the action manager does with its sets when the state switches.
#include <cstdint>

namespace brindlekit {

enum class ResetPolicy : int32_t {
  NONE = 0,
  ALL_SETS = 1,
  DEFAULT_SET_ONLY = 2,
};

}  // namespace brindlekit
