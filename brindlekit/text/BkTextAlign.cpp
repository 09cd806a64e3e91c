/*
 * Maps alignments between the display layer's enum and the layout strings, answering left for null
 * in both directions.
 */
#include "brindlekit/text/BkTextAlign.h"

namespace brindlekit {

std::string BkTextAlign::fromOpenFL(std::optional<display::TextFormatAlign> align) {
  if (!align) return LEFT;
  switch (*align) {
    case display::TextFormatAlign::Center: return CENTER;
    case display::TextFormatAlign::Justify: return JUSTIFY;
    case display::TextFormatAlign::Right: return RIGHT;
    default: return LEFT;  // left, start and end
  }
}

// An empty optional equals none of the three constants, so null falls through to Left in the same
// way as an unknown string.
display::TextFormatAlign BkTextAlign::toOpenFL(const std::optional<std::string>& align) {
  if (align == CENTER) return display::TextFormatAlign::Center;
  if (align == JUSTIFY) return display::TextFormatAlign::Justify;
  if (align == RIGHT) return display::TextFormatAlign::Right;
  return display::TextFormatAlign::Left;
}

}  // namespace brindlekit
