#include "display/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "display/PixelOps.h"
#include "display/text/Font.h"
#include "display/text/GlyphCache.h"
#include "display/text/TextPicture.h"

namespace display {

namespace {

// The pixel size a format's glyphs are made at.
unsigned glyphPixelSize(const CharFormat& format) { return static_cast<unsigned>(std::max(1.0, std::round(format.size))); }

// Whether the format asks for bold from a font that has none of its own.
bool syntheticBoldFor(const CharFormat& format, const Font& font) { return format.bold && !font.bold(); }

bool isBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

// Space the margins (and, on a paragraph's first line, the indent) take from a line.
double lineInset(const std::u32string& text, std::span<const CharFormat> formats, const CharFormat& emptyFormat,
                 std::size_t begin, double& left) {
  const CharFormat& f = begin < formats.size() ? formats[begin] : emptyFormat;
  const bool paragraphStart = begin == 0 || (begin <= text.size() && isBreak(text[begin - 1]));
  left = f.leftMargin + (paragraphStart ? f.indent : 0);
  return left + f.rightMargin;
}

}  // namespace

TextLayout::FontPick& TextLayout::repick(FontPick& last, const CharFormat& format) {
  if (last.valid && last.size == format.size && last.bold == format.bold && last.italic == format.italic &&
      last.family == format.font) {
    last.family = format.font;  // the same family in another string
    return last;
  }
  last.valid = true;
  last.family = format.font;
  last.size = format.size;
  last.bold = format.bold;
  last.italic = format.italic;
  const unsigned pixels = glyphPixelSize(format);
  last.pixels = pixels;
  last.font = Font::resolve(format.font, format.bold, format.italic);
  if (!last.font) {
    // No font at all: keep lines the height of the size so the field stays usable.
    last.syntheticBold = false;
    last.ascent = format.size * 0.8;
    last.descent = format.size * 0.2;
    return last;
  }
  last.syntheticBold = syntheticBoldFor(format, *last.font);
  GlyphCache& cache = GlyphCache::instance();
  const GlyphCache::LineMetrics& metrics = cache.lineMetrics(*last.font, pixels);
  last.ascent = metrics.ascent;
  last.descent = metrics.descent;
  // The ASCII glyphs looked up for another font, or before the cache let
  // entries go, are looked up again. Within one layout the cache lets go of
  // entries only while a glyph is looked up, which glyphOf watches.
  if (last.cacheGeneration != cache.generation() || last.fontsDestroyed != Font::destroyedCount() ||
      last.asciiFont != last.font || last.asciiPixels != last.pixels || last.asciiBold != last.syntheticBold) {
    last.ascii.fill(nullptr);
    last.cacheGeneration = cache.generation();
    last.fontsDestroyed = Font::destroyedCount();
    last.asciiFont = last.font;
    last.asciiPixels = last.pixels;
    last.asciiBold = last.syntheticBold;
  }
  return last;
}

const GlyphCache::Glyph& TextLayout::lookUpGlyph(FontPick& picked, char32_t code, bool rasterised) {
  GlyphCache& cache = GlyphCache::instance();
  const GlyphCache::Glyph& glyph = rasterised
                                       ? cache.rasterised(*picked.font, picked.pixels, code, picked.syntheticBold)
                                       : cache.glyph(*picked.font, picked.pixels, code, picked.syntheticBold);
  // The lookup may have let go of the entries looked up before.
  if (picked.cacheGeneration != cache.generation()) {
    picked.ascii.fill(nullptr);
    picked.cacheGeneration = cache.generation();
  }
  if (code < picked.ascii.size()) picked.ascii[code] = &glyph;
  return glyph;
}

void TextLayout::layout(const std::u32string& text, std::span<const CharFormat> formats,
                        const CharFormat& emptyFormat, double boxWidth, bool wordWrap, bool multiline) {
  text_ = &text;
  pick_.valid = false;
  lines_.clear();
  glyphs_.clear();
  nextTop_ = kGutter;
  keeping_ = false;
  taken_ = 0;
  laidOut_ = layLines(text, formats, emptyFormat, boxWidth, wordWrap, 0) - taken_;
  (void)multiline;  // line breaks in the text always start new lines
  totalUp();
}

void TextLayout::relayout(const std::u32string& text, std::span<const CharFormat> formats,
                          const CharFormat& emptyFormat, double boxWidth, bool wordWrap, bool multiline,
                          std::size_t prefix, std::size_t suffix) {
  if (lines_.empty() || prefix + suffix > std::min(textLength_, text.size())) {
    layout(text, formats, emptyFormat, boxWidth, wordWrap, multiline);
    return;
  }
  text_ = &text;
  pick_.valid = false;
  // The line the change starts in, and those before it whose end a changed
  // character decided (the one before may take a word back from it; a word
  // split over lines ends the lines before it by its last piece).
  const auto after = std::upper_bound(lines_.begin(), lines_.end(), prefix,
                                      [](std::size_t at, const Line& line) { return at < line.begin; });
  std::size_t from = after == lines_.begin() ? 0 : static_cast<std::size_t>(after - lines_.begin()) - 1;
  while (from > 0 && lines_[from - 1].decidedBy >= prefix) --from;
  const auto firstGlyph = std::lower_bound(glyphs_.begin(), glyphs_.end(), static_cast<int>(from),
                                           [](const Glyph& glyph, int line) { return glyph.line < line; });
  keptLines_.assign(lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.end());
  lines_.resize(from);
  const auto before = static_cast<std::size_t>(firstGlyph - glyphs_.begin());
  if (before < glyphs_.size() - before) {
    // Fewer glyphs before the change than from it on: the glyphs are kept
    // whole (from `before` on) and those before it copied back.
    keptGlyphs_.swap(glyphs_);
    glyphs_.assign(keptGlyphs_.begin(), keptGlyphs_.begin() + static_cast<std::ptrdiff_t>(before));
    keptGlyphsFrom_ = before;
  } else {
    keptGlyphs_.assign(firstGlyph, glyphs_.end());
    glyphs_.erase(firstGlyph, glyphs_.end());
    keptGlyphsFrom_ = 0;
  }
  keptFromLine_ = from;
  oldSuffixStart_ = textLength_ - suffix;
  newSuffixStart_ = text.size() - suffix;
  nextTop_ = keptLines_.front().top;
  const std::size_t start = keptLines_.front().begin;
  keeping_ = true;
  taken_ = 0;
  laidOut_ = layLines(text, formats, emptyFormat, boxWidth, wordWrap, start) - start - taken_;
  keeping_ = false;
  (void)multiline;
  totalUp();
}

std::size_t TextLayout::layLines(const std::u32string& text, std::span<const CharFormat> formats,
                                 const CharFormat& emptyFormat, double boxWidth, bool wordWrap,
                                 std::size_t lineBegin) {
  double insetLeft = 0;
  double available = 0;
  std::size_t lineFirstGlyph = 0;
  std::size_t breakAfterSpace = 0;  // character index after the line's last space, 0 = none
  double x = 0;
  std::size_t i = lineBegin;
  const auto startLine = [&](std::size_t begin) {
    lineBegin = i = begin;
    lineFirstGlyph = glyphs_.size();
    breakAfterSpace = 0;
    x = 0;
    available = boxWidth - 2 * kGutter - lineInset(text, formats, emptyFormat, lineBegin, insetLeft);
  };
  startLine(lineBegin);
  while (i < text.size()) {
    if (i == lineBegin && offered_ && takeOffered(text, lineBegin)) {
      const std::size_t next = lines_.back().end;
      if (next == text.size()) return next;  // the last line
      if (keeping_ && resumeKeptLines(next)) return next;
      startLine(next);
      continue;
    }
    const char32_t c = text[i];
    if (isBreak(c)) {
      // "\r\n" is one break.
      const std::size_t next = i + ((c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ? 2 : 1);
      // A lone "\r" also looked at the character after it.
      finishLine(lineBegin, i, std::min(i + 1, text.size()), formats, emptyFormat, lineFirstGlyph, boxWidth);
      if (keeping_ && resumeKeptLines(next)) return next;
      startLine(next);
      continue;
    }
    const CharFormat& f = formats[i];
    const Measured m = measure(c, f);
    if (wordWrap && available > 0 && i > lineBegin && c != U' ' && x + m.advance > available) {
      const std::size_t breakAt = breakAfterSpace > lineBegin ? breakAfterSpace : i;
      while (glyphs_.size() > lineFirstGlyph && glyphs_.back().charIndex >= breakAt) glyphs_.pop_back();
      finishLine(lineBegin, breakAt, i, formats, emptyFormat, lineFirstGlyph, boxWidth);
      if (keeping_ && resumeKeptLines(breakAt)) return breakAt;
      startLine(breakAt);
      continue;
    }
    glyphs_.push_back({c, i, x, m.advance, static_cast<int>(lines_.size())});
    x += m.advance + f.letterSpacing;
    if (c == U' ') breakAfterSpace = i + 1;
    ++i;
  }
  finishLine(lineBegin, text.size(), text.size(), formats, emptyFormat, lineFirstGlyph, boxWidth);
  return text.size();
}

bool TextLayout::resumeKeptLines(std::size_t lineBegin) {
  // A line starts as it did when the character before it is one the change
  // left: what follows is the same, so it breaks and measures the same.
  if (lineBegin <= newSuffixStart_) return false;
  const std::size_t oldBegin = lineBegin - newSuffixStart_ + oldSuffixStart_;
  const auto kept = std::lower_bound(keptLines_.begin(), keptLines_.end(), oldBegin,
                                     [](const Line& line, std::size_t at) { return line.begin < at; });
  if (kept == keptLines_.end() || kept->begin != oldBegin) return false;
  const auto oldLine = static_cast<int>(keptFromLine_ + static_cast<std::size_t>(kept - keptLines_.begin()));
  const int lineShift = static_cast<int>(lines_.size()) - oldLine;
  const double topShift = nextTop_ - kept->top;
  const auto moved = [&](std::size_t at) { return at - oldSuffixStart_ + newSuffixStart_; };
  for (auto line = kept; line != keptLines_.end(); ++line) {
    Line& placed = lines_.emplace_back(*line);
    placed.begin = moved(placed.begin);
    placed.end = moved(placed.end);
    placed.decidedBy = moved(placed.decidedBy);
    placed.baseline += topShift;
    placed.top += topShift;
  }
  const auto firstGlyph = std::lower_bound(keptGlyphs_.begin() + static_cast<std::ptrdiff_t>(keptGlyphsFrom_), keptGlyphs_.end(), oldLine,
                                           [](const Glyph& glyph, int line) { return glyph.line < line; });
  for (auto glyph = firstGlyph; glyph != keptGlyphs_.end(); ++glyph) {
    Glyph& placed = glyphs_.emplace_back(*glyph);
    placed.charIndex = moved(placed.charIndex);
    placed.line += lineShift;
  }
  nextTop_ = lines_.back().top + lines_.back().metrics.height;
  return true;
}

bool TextLayout::takeOffered(const std::u32string& text, std::size_t lineBegin) {
  const OfferedLines& offered = *offered_;
  const std::size_t at = lineBegin + offered.offset;
  const auto line = std::lower_bound(offered.lines.begin(), offered.lines.end(), at,
                                     [](const Line& l, std::size_t i) { return l.begin < i; });
  if (line == offered.lines.end() || line->begin != at || line->end <= at) return false;
  const std::size_t end = line->end - offered.offset;
  const std::size_t decidedBy = line->decidedBy - offered.offset;
  if (end > text.size()) return false;
  // A line that runs to this text's end holds the same characters placed
  // the same way (they all fit there). One that ends before it broke where
  // it did only if the character that decided it is here too; one ended by
  // a line break is laid out as such.
  const bool toEnd = end == text.size();
  if (!toEnd && (decidedBy >= text.size() || isBreak(text[end]))) return false;
  // Every character of a line without its break has its glyph.
  const auto index = static_cast<int>(line - offered.lines.begin());
  const auto first = std::lower_bound(offered.glyphs.begin(), offered.glyphs.end(), index,
                                      [](const Glyph& glyph, int l) { return glyph.line < l; });
  if (static_cast<std::size_t>(offered.glyphs.end() - first) < end - lineBegin) return false;
  const std::size_t firstGlyph = glyphs_.size();
  const int placedLine = static_cast<int>(lines_.size());
  for (auto glyph = first; glyph != first + static_cast<std::ptrdiff_t>(end - lineBegin); ++glyph) {
    const std::size_t charIndex = glyph->charIndex - offered.offset;
    if (glyph->line != index || charIndex != lineBegin + static_cast<std::size_t>(glyph - first) ||
        glyph->code != text[charIndex]) {
      glyphs_.resize(firstGlyph);  // not lines of this text after all
      return false;
    }
    glyphs_.push_back({glyph->code, charIndex, glyph->x, glyph->advance, placedLine});
  }
  Line& placed = lines_.emplace_back(*line);
  placed.begin = lineBegin;
  placed.end = end;
  placed.decidedBy = toEnd ? text.size() : decidedBy;
  placed.top = nextTop_;
  placed.baseline = nextTop_ + placed.metrics.ascent;
  nextTop_ += placed.metrics.height;
  taken_ += end - lineBegin;
  return true;
}

void TextLayout::OfferedLines::take(const TextLayout& piece, std::size_t count, std::size_t pieceStart) {
  const int firstLine = static_cast<int>(lines.size());
  const std::size_t most = std::min(count, piece.lines_.size());
  for (std::size_t k = 0; k < most; ++k) {
    Line& line = lines.emplace_back(piece.lines_[k]);
    line.begin += pieceStart;
    line.end += pieceStart;
    line.decidedBy += pieceStart;
  }
  for (const Glyph& glyph : piece.glyphs_) {
    if (static_cast<std::size_t>(glyph.line) >= most) break;
    glyphs.push_back({glyph.code, glyph.charIndex + pieceStart, glyph.x, glyph.advance, glyph.line + firstLine});
  }
}

void TextLayout::totalUp() {
  textWidth_ = 0;
  textHeight_ = 0;
  for (const Line& line : lines_) {
    textWidth_ = std::max(textWidth_, line.metrics.width);
    textHeight_ += line.metrics.height;
  }
  if (!lines_.empty()) textHeight_ -= lines_.back().metrics.leading;  // no leading after the last line
  textLength_ = text_->size();
}

void TextLayout::finishLine(std::size_t begin, std::size_t end, std::size_t decidedBy,
                            std::span<const CharFormat> formats, const CharFormat& emptyFormat,
                            std::size_t firstGlyph, double boxWidth) {
  Line line{begin, end, {}, 0, nextTop_, decidedBy};
  double ascent = 0, descent = 0, leading = 0;
  auto include = [&](const CharFormat& f) {
    const FontPick& picked = pick(pick_, f);  // the line's height needs no glyph
    ascent = std::max(ascent, picked.ascent);
    descent = std::max(descent, picked.descent);
    leading = std::max(leading, f.leading);
  };
  // In one format, every character gives the line the same height.
  for (std::size_t k = begin; k < (uniform_ ? std::min(end, begin + 1) : end); ++k) include(formats[k]);
  // An empty line takes the height of the character that ends it, or the field's format.
  if (begin == end) include(end < formats.size() ? formats[end] : (begin > 0 ? formats[begin - 1] : emptyFormat));
  double width = 0;
  for (std::size_t g = firstGlyph; g < glyphs_.size(); ++g) {
    if (glyphs_[g].code != U' ') width = std::max(width, glyphs_[g].x + glyphs_[g].advance);  // trailing spaces don't count
  }
  const TextFormatAlign align = begin < formats.size() ? formats[begin].align : emptyFormat.align;
  double left = 0;
  const double available = boxWidth - 2 * kGutter - lineInset(*text_, formats, emptyFormat, begin, left);
  double offset = left;
  if (available > width) {
    if (align == TextFormatAlign::Center) offset += std::floor((available - width) / 2);
    if (align == TextFormatAlign::Right || align == TextFormatAlign::End) offset += available - width;
  }
  for (std::size_t g = firstGlyph; g < glyphs_.size(); ++g) glyphs_[g].x += kGutter + offset;
  line.metrics = {kGutter + offset, width, ascent + descent + leading, ascent, descent, leading};
  line.baseline = nextTop_ + ascent;
  nextTop_ += line.metrics.height;
  lines_.push_back(line);
}

void TextLayout::capture(TextPicture& picture, std::span<const CharFormat> formats, double scrollX) const {
  // Picked anew for this picture (fonts may have changed since the last),
  // keeping the ASCII glyphs the pictures before found while the cache keeps
  // them. One for every text (pictures are captured where texts change, one
  // at a time), not one each: a text holds no table of its own.
  thread_local FontPick last;
  last.valid = false;
  int baselineLine = -1;
  int baseline = 0;
  for (const Glyph& glyph : glyphs_) {
    if (glyph.code == U' ') continue;
    const CharFormat& f = formats[glyph.charIndex];
    if (glyph.line != baselineLine) {
      baselineLine = glyph.line;
      baseline = pixel::floorToInt(lines_[static_cast<std::size_t>(glyph.line)].baseline + 0.5);
    }
    const int penX = pixel::floorToInt(glyph.x - scrollX + 0.5);
    if (f.underline) picture.addUnderline(penX, penX + pixel::ceilToInt(glyph.advance), baseline + 1, f.color);
    FontPick& picked = pick(last, f);
    if (!picked.font) continue;
    const GlyphCache::Glyph& drawn = glyphOf(picked, glyph.code, true);
    if (!drawn.drawable) continue;
    picture.addGlyph(penX + drawn.left, baseline - drawn.top, drawn.width, drawn.rows, f.color, drawn.coverage);
  }
}

}  // namespace display
