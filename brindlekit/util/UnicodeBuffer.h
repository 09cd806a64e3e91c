#pragma once
// A string built by appending characters given by their code points.
#include <cstdint>
#include <optional>
#include <string>

#include "brindlekit/util/BkUnicodeUtil.h"
#include "runtime/Object.h"

namespace brindlekit {

class UnicodeBuffer : public rt::Object {
 public:
  explicit UnicodeBuffer(std::optional<std::string> s = std::nullopt) : text_(s.value_or("")) {}

  // A buffer holding this text followed by the character.
  UnicodeBuffer addChar(int32_t codePoint) const { return UnicodeBuffer(text_ + BkUnicodeUtil::encode(codePoint)); }
  const std::string& toString() const { return text_; }

 private:
  std::string text_;
};

}  // namespace brindlekit
