#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "display/text/GlyphCache.h"
#include "display/text/TextFormat.h"
#include "display/text/TextLineMetrics.h"

namespace display {

class Font;
class TextPicture;

// The format of one character once every range has been applied. The font
// family is the text format's own (or a built-in name): resolved formats are
// made again whenever the formats they come from change.
struct CharFormat {
  std::string_view font;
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
    double top = 0;   // y of the line's top within the field
    // The last character whose place or width decided where the line ends:
    // its break, the character that did not fit (which may lie lines
    // further on, after a word split over several), or the text's end. An
    // edit from there on may move the line's end; one after it cannot.
    std::size_t decidedBy = 0;
  };

  static constexpr double kGutter = 2;

  // Lines a layout of a longer text made, kept for a layout of a part of
  // that text that starts at one of its lines (its character `offset`): a
  // line of the part that starts where one of them starts, in the same
  // formats and box, is taken from them instead of laid out again when the
  // characters that decided it lie inside the part. Characters count those
  // of the longer text; a glyph's `line` indexes `lines`.
  struct OfferedLines {
    std::vector<Line> lines;
    std::vector<Glyph> glyphs;
    std::size_t offset = 0;
    void clear() {
      lines.clear();
      glyphs.clear();
    }
    // Adds lines [0, count) of `piece`, laid out from the longer text's
    // character `pieceStart` (a line start there) on, after those kept.
    void take(const TextLayout& piece, std::size_t count, std::size_t pieceStart);
  };

  // `formats` holds one format per character of `text`, no more.
  void layout(const std::u32string& text, std::span<const CharFormat> formats, const CharFormat& emptyFormat,
              double boxWidth, bool wordWrap, bool multiline);
  // Lays out `text` again after the text laid out last changed in its middle:
  // the first `prefix` and the last `suffix` characters are the same, in the
  // same formats, box and wrapping. The lines whose end no changed character
  // decided and those after the change, from the first that starts where a
  // line started before, are kept (moved along): an edit costs the lines it
  // touches, not the text's length. Gives what layout() would.
  void relayout(const std::u32string& text, std::span<const CharFormat> formats, const CharFormat& emptyFormat,
                double boxWidth, bool wordWrap, bool multiline, std::size_t prefix, std::size_t suffix);
  // The next layout() or relayout() takes lines from `offered` (which must
  // be lines of the text it lays out, in its formats, box and wrapping,
  // without an indent) where it can; nullptr takes none.
  void offer(const OfferedLines* offered) { offered_ = offered; }
  // The formats the next layouts are given hold one format for every
  // character (the caller knows; a layout cannot tell without reading them all).
  void setUniformFormats(bool uniform) { uniform_ = uniform; }
  // Adds the glyphs (and underlines) to `picture`, at their pixel positions
  // moved `scrollX` pixels to the left.
  void capture(TextPicture& picture, std::span<const CharFormat> formats, double scrollX = 0) const;

  const std::vector<Line>& lines() const { return lines_; }
  const std::vector<Glyph>& glyphs() const { return glyphs_; }
  double textWidth() const { return textWidth_; }
  double textHeight() const { return textHeight_; }
  // The characters of the text last laid out, and how many of them its
  // last layout() or relayout() laid out (the rest were kept or taken
  // from offered lines).
  std::size_t textLength() const { return textLength_; }
  std::size_t laidOutCharacters() const { return laidOut_; }

 private:
  struct Measured {
    double advance = 0;
    double ascent = 0;
    double descent = 0;
  };
  // The font a format draws with and its line metrics, as last resolved:
  // runs of characters in one format resolve their font once, not per glyph.
  struct FontPick {
    bool valid = false;
    std::string_view family;  // the format's own, which outlives the call it is picked in
    double size = 0;
    bool bold = false, italic = false;
    unsigned pixels = 0;
    Font* font = nullptr;
    bool syntheticBold = false;
    double ascent = 0, descent = 0;
    // The ASCII glyphs of one font, size and boldness looked up so far,
    // kept while the cache keeps its entries (across layouts: a text laid
    // out again in the same font finds them at once).
    const Font* asciiFont = nullptr;
    unsigned asciiPixels = 0;
    bool asciiBold = false;
    uint64_t fontsDestroyed = 0;  // a font made since may have the address of one gone
    uint64_t cacheGeneration = 0;
    std::array<const GlyphCache::Glyph*, 128> ascii{};
  };
  Measured measure(char32_t code, const CharFormat& format) {
    FontPick& picked = pick(pick_, format);
    Measured m;
    m.ascent = picked.ascent;
    m.descent = picked.descent;
    if (picked.font && code != U'\n' && code != U'\r') {
      const GlyphCache::Glyph& glyph = glyphOf(picked, code, false);
      if (glyph.loaded) m.advance = glyph.advance + (picked.syntheticBold ? 1 : 0);
    }
    return m;
  }
  // The pick for `format`: `last` itself while the format is the one it was
  // picked for (checked here, once a character), else picked anew.
  static FontPick& pick(FontPick& last, const CharFormat& format) {
    // Characters of one format view one family string: the same view is the same family.
    if (last.valid && last.size == format.size && last.bold == format.bold && last.italic == format.italic &&
        last.family.data() == format.font.data() && last.family.size() == format.font.size()) {
      return last;
    }
    return repick(last, format);
  }
  static FontPick& repick(FontPick& last, const CharFormat& format);
  // The glyph of `code` in the picked font: loaded, or also rasterised.
  // An ASCII glyph looked up before is found here, in line (a text's every
  // character comes here once to be measured and once to be drawn).
  static const GlyphCache::Glyph& glyphOf(FontPick& picked, char32_t code, bool rasterised) {
    if (code < picked.ascii.size() && picked.ascii[code]) return *picked.ascii[code];
    return lookUpGlyph(picked, code, rasterised);
  }
  static const GlyphCache::Glyph& lookUpGlyph(FontPick& picked, char32_t code, bool rasterised);
  // Lays out lines from one starting at `lineBegin` (with nextTop_ its top)
  // to the text's end, or while lines are kept, to the first line that
  // starts where a kept one did.
  // Gives the character it stopped at.
  std::size_t layLines(const std::u32string& text, std::span<const CharFormat> formats,
                       const CharFormat& emptyFormat, double boxWidth, bool wordWrap, std::size_t lineBegin);
  // When a line starting at `lineBegin` starts as a kept line did, puts the
  // kept lines from that one back (moved to follow the new ones).
  bool resumeKeptLines(std::size_t lineBegin);
  // When an offered line starts at `lineBegin` and may be taken, puts it
  // (with its glyphs) after the lines so far.
  bool takeOffered(const std::u32string& text, std::size_t lineBegin);
  // The text's width and height from its lines.
  void totalUp();
  void finishLine(std::size_t begin, std::size_t end, std::size_t decidedBy, std::span<const CharFormat> formats,
                  const CharFormat& emptyFormat, std::size_t firstGlyph, double boxWidth);

  std::vector<Line> lines_;
  std::vector<Glyph> glyphs_;
  double textWidth_ = 0;
  double textHeight_ = 0;
  double nextTop_ = 0;
  const std::u32string* text_ = nullptr;  // the text being laid out
  FontPick pick_;  // valid within one layout(): fonts may be registered between them
  std::size_t textLength_ = 0;
  std::size_t laidOut_ = 0;
  // While relayout() lays out: the lines from the one it started at and
  // their glyphs as they were, and where the unchanged end of the text
  // starts before and after the change (characters).
  std::vector<Line> keptLines_;
  std::vector<Glyph> keptGlyphs_;
  std::size_t keptGlyphsFrom_ = 0;  // keptGlyphs_'s first kept one
  std::size_t keptFromLine_ = 0;
  std::size_t oldSuffixStart_ = 0, newSuffixStart_ = 0;
  bool keeping_ = false;
  const OfferedLines* offered_ = nullptr;
  bool uniform_ = false;
  std::size_t taken_ = 0;  // characters of the last layout taken from offered lines
};

}  // namespace display
