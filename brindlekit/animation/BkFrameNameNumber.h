#pragma once
// The number written in a frame name between a prefix and a postfix, as animations
// built by prefix or by indices read it ("idle0007" with the prefix "idle" is 7).
#include <cstdint>
#include <optional>
#include <string_view>

namespace brindlekit {

class BkFrameNameNumber {
 public:
  // Reads the part of name from prefixLength to (name length - postfixLength), both
  // bounds clamped to the name and exchanged when the first is the greater, with the
  // engine's integer reader. No digits gives no number.
  static std::optional<int32_t> read(std::string_view name, size_t prefixLength, size_t postfixLength);
};

}  // namespace brindlekit
