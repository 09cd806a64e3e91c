/*
 * Builds a display format in which a null argument stays unset, while a missing border colour
 * becomes 0.
 */
#include "brindlekit/text/BkTextFormat.h"

namespace brindlekit {

BkTextFormat::BkTextFormat(std::optional<uint32_t> fontColor, std::optional<bool> bold, std::optional<bool> italic,
                           std::optional<uint32_t> borderColor_)
    : borderColor(borderColor_.value_or(0)) {
  format = rt::make<display::TextFormat>();
  format->color = fontColor;
  format->bold = bold;
  format->italic = italic;
}

}  // namespace brindlekit
