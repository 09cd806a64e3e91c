#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "display/text/TextFormat.h"
#include "display/text/TextLineMetrics.h"

namespace display {

class Font;
class TextPicture;

// The format of one character once every range has been applied.
struct CharFormat {
  std::string font;
  double size = 12;
  uint32_t color = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  TextFormatAlign align = TextFormatAlign::Left;
  double leading = 0;
  double leftMargin = 0;
  double rightMargin = 0;
  double indent = 0;
  double letterSpacing = 0;
};

// Breaks characters into lines and places their glyphs with FreeType: lines end
// at line breaks and, with word wrap, at the last space that fits the width (a
// word longer than the width is split). Positions include the field's 2-pixel
// gutter.
class TextLayout {
 public:
  struct Glyph {
    char32_t code;
    std::size_t charIndex;
    double x;
    double advance;
    int line;
  };
  struct Line {
    std::size_t begin, end;  // characters, the break excluded
    TextLineMetrics metrics;
    double baseline;  // y of the baseline within the field
  };

  static constexpr double kGutter = 2;

  // `formats` holds one format per character of `text`, no more.
  void layout(const std::u32string& text, std::span<const CharFormat> formats, const CharFormat& emptyFormat,
              double boxWidth, bool wordWrap, bool multiline);
  // Adds the glyphs (and underlines) to `picture`, at their pixel positions
  // moved `scrollX` pixels to the left.
  void capture(TextPicture& picture, std::span<const CharFormat> formats, double scrollX = 0) const;

  const std::vector<Line>& lines() const { return lines_; }
  const std::vector<Glyph>& glyphs() const { return glyphs_; }
  double textWidth() const { return textWidth_; }
  double textHeight() const { return textHeight_; }

 private:
  struct Measured {
    double advance = 0;
    double ascent = 0;
    double descent = 0;
  };
  static Measured measure(char32_t code, const CharFormat& format);
  void finishLine(std::size_t begin, std::size_t end, std::span<const CharFormat> formats,
                  const CharFormat& emptyFormat, std::size_t firstGlyph, double boxWidth);

  std::vector<Line> lines_;
  std::vector<Glyph> glyphs_;
  double textWidth_ = 0;
  double textHeight_ = 0;
  double nextTop_ = 0;
  const std::u32string* text_ = nullptr;  // the text being laid out
};

}  // namespace display
