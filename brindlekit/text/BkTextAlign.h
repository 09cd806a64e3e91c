#pragma once
// Text alignment as the strings layouts use ("left", "center", "right",
// "justify"); any other string aligns left. Conversions to and from the
// display layer's alignment compare strings exactly, case included.
#include <optional>
#include <string>

#include "display/text/TextFormat.h"

namespace brindlekit {

class BkTextAlign {
 public:
  BkTextAlign() = delete;

  static constexpr const char* LEFT = "left";
  static constexpr const char* CENTER = "center";
  static constexpr const char* RIGHT = "right";
  static constexpr const char* JUSTIFY = "justify";

  static std::string fromOpenFL(std::optional<display::TextFormatAlign> align);
  static display::TextFormatAlign toOpenFL(const std::optional<std::string>& align);
};

}  // namespace brindlekit
