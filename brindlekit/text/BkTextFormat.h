#pragma once
// An extra format for part of a text: colour, bold and italic (every other
// property unset, so the text keeps its own font and size there) and the
// colour its border copies take. One record may be shared by several ranges
// and texts; changing it shows at each text's next rebuild.
#include <cstdint>
#include <optional>

#include "display/text/TextFormat.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkTextFormat : public rt::Object {
 public:
  explicit BkTextFormat(std::optional<uint32_t> fontColor = std::nullopt, std::optional<bool> bold = std::nullopt,
                        std::optional<bool> italic = std::nullopt, std::optional<uint32_t> borderColor = std::nullopt);

  uint32_t borderColor = 0;
  rt::Ref<display::TextFormat> format;
};

}  // namespace brindlekit
