#pragma once
// One key of a keyboard recording: its code and its input state.
#include <cstdint>

namespace brindlekit {

struct CodeValuePair {
  int32_t code = 0;
  int32_t value = 0;

  bool operator==(const CodeValuePair&) const = default;
};

}  // namespace brindlekit
