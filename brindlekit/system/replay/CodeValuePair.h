#pragma once
// One key of a keyboard recording: its code and its input state.
#include <cstdint>

#include "runtime/Object.h"

namespace brindlekit {

struct CodeValuePair : public rt::Object {
  CodeValuePair(int32_t code_ = 0, int32_t value_ = 0) : code(code_), value(value_) {}  // NOLINT: brace-made

  bool operator==(const CodeValuePair& other) const { return code == other.code && value == other.value; }

  int32_t code = 0;
  int32_t value = 0;
};

}  // namespace brindlekit
