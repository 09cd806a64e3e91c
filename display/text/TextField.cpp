#include "display/text/TextField.h"

#include <algorithm>
#include <cmath>

#include "display/PixelOps.h"
#include "display/text/Font.h"
#include "display/text/TextPainter.h"
#include "display/text/Utf8.h"
#include "runtime/Error.h"

namespace display {

namespace {

TextFormat initialDefaultFormat() {
  TextFormat f;
  f.font = Font::defaultFamily();
  f.size = 12;
  f.color = 0x000000;
  f.bold = false;
  f.italic = false;
  f.underline = false;
  f.align = TextFormatAlign::Left;
  f.leftMargin = 0;
  f.rightMargin = 0;
  f.indent = 0;
  f.leading = 0;
  f.letterSpacing = 0;
  return f;
}

// The same format, the family viewed in the same place: a view of a string
// gone is never read.
bool sameResolved(const CharFormat& a, const CharFormat& b) {
  return a.font.data() == b.font.data() && a.font.size() == b.font.size() && a.size == b.size &&
         a.color == b.color && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
         a.align == b.align && a.leading == b.leading && a.leftMargin == b.leftMargin &&
         a.rightMargin == b.rightMargin && a.indent == b.indent && a.letterSpacing == b.letterSpacing;
}

// Gives the first `count` formats of `into` the value `one`. The first
// `filled` hold the value they were last given: when that is `one`, only
// those past them are written (a text in one format that changes writes
// only what it grew by).
void fillUniform(std::vector<CharFormat>& into, std::size_t& filled, const CharFormat& one, std::size_t count) {
  if (filled > 0 && !sameResolved(into.front(), one)) filled = 0;
  if (into.size() < count) into.resize(count);
  const auto at = [&into](std::size_t index) { return into.begin() + static_cast<std::ptrdiff_t>(index); };
  if (count > filled) std::fill(at(filled), at(count), one);
  filled = std::max(filled, count);
}

}  // namespace

TextField::TextField() : defaultFormat_(initialDefaultFormat()) {}

void TextField::setText(const std::string& utf8) {
  // Before and after, every character in the default format: only the text
  // changed. A text of a line or two is laid out whole: keeping the lines
  // around a change would keep nothing, and finding the change costs.
  constexpr std::size_t kLinesWorthKeeping = 3;
  const bool sameFormats = uniform_ && uniformIsDefault_ &&
                           ((layoutValid_ && layout_.lines().size() >= kLinesWorthKeeping) || onlyTextChanged_);
  if (sameFormats) {
    textChanged(utf8);
  } else {
    Utf8::decode(utf8, chars_);
    invalidate();
  }
  text_ = utf8;
  // Every character takes the default format: kept once, so a text that
  // changes every frame does no work per character for its formats.
  uniform_ = true;
  uniformFormat_ = defaultFormat_;
  uniformIsDefault_ = true;
}

void TextField::textChanged(const std::string& utf8) {
  previousChars_.swap(chars_);
  Utf8::decode(utf8, chars_);
  const std::u32string& before = previousChars_;
  const std::size_t most = std::min(before.size(), chars_.size());
  const std::size_t prefix =
      static_cast<std::size_t>(std::mismatch(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(most),
                                             chars_.begin()).first - before.begin());
  std::size_t suffix = 0;
  while (suffix < most - prefix && before[before.size() - 1 - suffix] == chars_[chars_.size() - 1 - suffix]) ++suffix;
  // Changes since the layout add up: what every one of them kept is kept.
  keptPrefix_ = onlyTextChanged_ ? std::min(keptPrefix_, prefix) : prefix;
  keptSuffix_ = onlyTextChanged_ ? std::min(keptSuffix_, suffix) : suffix;
  layoutValid_ = false;
  bitmapValid_ = false;
  onlyTextChanged_ = true;
}

void TextField::giveEachCharacterItsFormat() {
  if (!uniform_) return;
  // Assigning over the existing formats reuses their storage, and formats
  // beyond a shorter text are kept (unread) for when it grows back.
  const std::size_t reused = std::min(formats_.size(), chars_.size());
  for (std::size_t i = 0; i < reused; ++i) formats_[i] = uniformFormat_;
  if (formats_.size() < chars_.size()) formats_.resize(chars_.size(), uniformFormat_);
  uniform_ = false;
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
  // Unset properties keep the field's defaults, so every character format is
  // complete. An empty line takes the default's height: a change lays out again.
  if (defaultFormat_.merge(format)) {
    invalidate();
    uniformIsDefault_ = false;  // the characters keep the default they had
  }
}

// Index rules: no indexes format the whole text; (-1, end) formats 0 … end − 1;
// (begin, -1) the single character at begin; begin == end changes nothing. A
// negative begin other than -1, an end below 1, an end before the begin, or
// indexes beyond the text are rejected.
void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
  const int length = static_cast<int>(chars_.size());
  if (begin == -1 && end == -1) {
    begin = 0;
    end = length;
  } else {
    if (begin == end) return;
    if (begin < -1 || (end != -1 && end < 1)) throw rt::Error("RangeError: The supplied index is out of bounds.");
    if (begin == -1) begin = 0;
    if (end == -1) end = begin + 1;
    if (end < begin || begin >= length || end > length) throw rt::Error("RangeError: The supplied index is out of bounds.");
  }
  if (begin >= end) return;
  bool changed = false;
  if (uniform_ && begin == 0 && end == length) {
    changed = uniformFormat_.merge(format);
    if (changed) uniformIsDefault_ = false;
  } else {
    giveEachCharacterItsFormat();
    for (int i = begin; i < end; ++i) changed |= formats_[static_cast<std::size_t>(i)].merge(format);
  }
  // Painting sets the same formats before every picture: those keep the layout.
  if (changed) invalidate();
}

rt::Ref<TextFormat> TextField::getTextFormat(int begin) const {
  if (chars_.empty()) return defaultFormat_.clone();
  if (uniform_) return uniformFormat_.clone();
  const int i = std::clamp(begin < 0 ? 0 : begin, 0, static_cast<int>(chars_.size()) - 1);
  return formats_[static_cast<std::size_t>(i)].clone();
}

double TextField::width() const {
  updateLayout();
  return layoutWidth_;
}

void TextField::setWidth(double width) {
  const double value = std::isnan(width) ? 0.0 : std::clamp(width, 0.0, 1e6);
  if (value == width_) return;  // the layout holds: a caller setting what is there lays out nothing
  width_ = value;
  invalidate();
}

double TextField::height() const {
  updateLayout();
  return layoutHeight_;
}

void TextField::setHeight(double height) {
  const double value = std::isnan(height) ? 0.0 : std::clamp(height, 0.0, 1e6);
  if (value == height_) return;
  height_ = value;
  invalidate();
}

void TextField::setAutoSize(TextFieldAutoSize mode) {
  if (mode == autoSize_) return;
  autoSize_ = mode;
  invalidate();
}

void TextField::setWordWrap(bool wrap) {
  if (wrap == wordWrap_) return;
  wordWrap_ = wrap;
  invalidate();
}

void TextField::setMultiline(bool multiline) {
  if (multiline == multiline_) return;
  multiline_ = multiline;
  invalidate();
}

void TextField::setScrollH(int pixels) {
  const int scroll = std::clamp(pixels, 0, maxScrollH());
  if (scroll == scrollH_) return;
  scrollH_ = scroll;
  bitmapValid_ = false;  // the same layout, drawn further along
}

int TextField::maxScrollH() const {
  updateLayout();
  return std::max(0, pixel::ceilToInt(layout_.textWidth() + 2 * TextLayout::kGutter - layoutWidth_));
}

double TextField::textWidth() const {
  updateLayout();
  return layout_.textWidth();
}

double TextField::textHeight() const {
  updateLayout();
  return layout_.textHeight();
}

int TextField::numLines() const {
  updateLayout();
  return static_cast<int>(layout_.lines().size());
}

int TextField::getLineIndexOfChar(int charIndex) const {
  updateLayout();
  if (charIndex < 0 || charIndex >= static_cast<int>(chars_.size())) {
    throw rt::Error("RangeError: The supplied index is out of bounds.");
  }
  const auto& lines = layout_.lines();
  // The last line that begins at or before the character.
  const auto beginsAfter = [](std::size_t index, const TextLayout::Line& line) { return index < line.begin; };
  const auto after = std::upper_bound(lines.begin(), lines.end(), static_cast<std::size_t>(charIndex), beginsAfter);
  return static_cast<int>(after - lines.begin()) - 1;
}

int TextField::numLinesOfParagraph(int begin, int end) const {
  updateLayout();
  const int length = static_cast<int>(chars_.size());
  if (begin < 0 || end < begin || end > length) throw rt::Error("RangeError: The supplied index is out of bounds.");
  const auto count = static_cast<std::size_t>(end - begin);
  pieceText_.assign(chars_, static_cast<std::size_t>(begin), count);
  const bool fitWidth = autoSize_ != TextFieldAutoSize::None && !wordWrap_;
  pieceLayout_.setUniformFormats(uniform_);
  pieceLayout_.layout(pieceText_, resolvedText().subspan(static_cast<std::size_t>(begin), count), emptyResolved_,
                      fitWidth ? 0 : width_, wordWrap_, multiline_);
  return static_cast<int>(pieceLayout_.lines().size());
}

const TextLayout& TextField::layoutOfText(const std::string& utf8) const {
  Utf8::decode(utf8, pieceText_);
  resolve(defaultFormat_, pieceEmpty_);
  fillUniform(pieceResolved_, pieceFilled_, pieceEmpty_, pieceText_.size());
  const bool fitWidth = autoSize_ != TextFieldAutoSize::None && !wordWrap_;
  pieceLayout_.setUniformFormats(true);
  pieceLayout_.layout(pieceText_, {pieceResolved_.data(), pieceText_.size()}, pieceEmpty_, fitWidth ? 0 : width_,
                      wordWrap_, multiline_);
  return pieceLayout_;
}

void TextField::keepPieceLines(std::size_t count, std::size_t pieceStart) {
  const bool fitWidth = autoSize_ != TextFieldAutoSize::None && !wordWrap_;
  const double width = fitWidth ? 0 : width_;
  if (kept_.lines.empty()) {
    keptValid_ = true;
    keptFormat_ = pieceEmpty_;
    keptFamily_.assign(pieceEmpty_.font);
    keptWidth_ = width;
    keptWrap_ = wordWrap_;
    keptFonts_ = Font::registryChangeCount();
  } else if (keptWidth_ != width || keptWrap_ != wordWrap_ || keptFonts_ != Font::registryChangeCount() ||
             keptFamily_ != pieceEmpty_.font || keptFormat_.size != pieceEmpty_.size) {
    keptValid_ = false;  // pieces of different looks make no one text's lines
  }
  kept_.take(pieceLayout_, count, pieceStart);
}

void TextField::offerKeptLines(std::size_t offset) {
  kept_.offset = offset;
  keptOffered_ = true;
}

void TextField::forgetKeptLines() {
  kept_.clear();
  keptOffered_ = false;
}

bool TextField::keptLinesHold(const CharFormat& f) const {
  const CharFormat& k = keptFormat_;
  // Colour and underline place nothing; a box fitted to the text is laid out twice.
  return keptOffered_ && keptValid_ && uniform_ && !kept_.lines.empty() &&
         !(autoSize_ != TextFieldAutoSize::None && !wordWrap_) && keptWidth_ == width_ && keptWrap_ == wordWrap_ &&
         keptFonts_ == Font::registryChangeCount() && f.font == keptFamily_ && f.size == k.size && f.bold == k.bold &&
         f.italic == k.italic && f.align == k.align && f.leading == k.leading && f.leftMargin == k.leftMargin &&
         f.rightMargin == k.rightMargin && f.indent == 0 && k.indent == 0 && f.letterSpacing == k.letterSpacing;
}

TextLineMetrics TextField::getLineMetrics(int line) const {
  updateLayout();
  if (line < 0 || line >= static_cast<int>(layout_.lines().size())) {
    throw rt::Error("RangeError: The supplied index is out of bounds.");
  }
  return layout_.lines()[static_cast<std::size_t>(line)].metrics;
}

void TextField::resolve(const TextFormat& f, CharFormat& c) {
  // The family is viewed, not copied: re-resolving allocates nothing.
  c.font = f.font ? std::string_view(*f.font) : std::string_view(Font::defaultFamily());
  c.size = std::clamp(f.size.value_or(12), 1.0, 1000.0);
  c.color = f.color.value_or(0) & 0xFFFFFF;
  c.bold = f.bold.value_or(false);
  c.italic = f.italic.value_or(false);
  c.underline = f.underline.value_or(false);
  c.align = f.align.value_or(TextFormatAlign::Left);
  c.leading = f.leading.value_or(0);
  c.leftMargin = f.leftMargin.value_or(0);
  c.rightMargin = f.rightMargin.value_or(0);
  c.indent = f.indent.value_or(0);
  c.letterSpacing = f.letterSpacing.value_or(0);
}

void TextField::updateLayout() const {
  if (layoutValid_) return;
  // Like formats_, resolved_ only grows: the layout reads the text's share.
  if (uniform_) {
    CharFormat one;
    resolve(uniformFormat_, one);
    fillUniform(resolved_, resolvedFilled_, one, chars_.size());
    if (keptLinesHold(one)) layout_.offer(&kept_);
  } else {
    if (resolved_.size() < chars_.size()) resolved_.resize(chars_.size());
    resolvedFilled_ = 0;
    for (std::size_t i = 0; i < chars_.size(); ++i) resolve(formats_[i], resolved_[i]);
  }
  resolve(defaultFormat_, emptyResolved_);
  const CharFormat& empty = emptyResolved_;
  const std::span<const CharFormat> resolved = resolvedText();
  // Auto-size without word wrap fits the box to the text; with word wrap the
  // width stays and only the height follows.
  const bool fitWidth = autoSize_ != TextFieldAutoSize::None && !wordWrap_;
  layout_.setUniformFormats(uniform_);
  // A box fitted to the text moves every line with the text's width; a font
  // registered since may change how the kept lines resolve.
  if (onlyTextChanged_ && !fitWidth && fontsAtLayout_ == Font::registryChangeCount()) {
    layout_.relayout(chars_, resolved, empty, width_, wordWrap_, multiline_, keptPrefix_, keptSuffix_);
  } else {
    layout_.layout(chars_, resolved, empty, fitWidth ? 0 : width_, wordWrap_, multiline_);
  }
  layout_.offer(nullptr);
  fontsAtLayout_ = Font::registryChangeCount();
  onlyTextChanged_ = false;
  layoutWidth_ = width_;
  layoutHeight_ = height_;
  if (autoSize_ != TextFieldAutoSize::None) {
    if (fitWidth) {
      layoutWidth_ = std::ceil(layout_.textWidth() + 2 * TextLayout::kGutter);
      layout_.layout(chars_, resolved, empty, layoutWidth_, wordWrap_, multiline_);  // align within the new box
    }
    layoutHeight_ = std::ceil(layout_.textHeight() + 2 * TextLayout::kGutter);
  }
  layoutValid_ = true;
}

void TextField::capturePicture(TextPicture& picture) const {
  updateLayout();
  // Larger than any screen is a caller's mistake; the bitmap stays bounded.
  constexpr int kMaxSide = 8192;
  const int w = std::clamp(pixel::ceilToInt(layoutWidth_), 1, kMaxSide);
  const int h = std::clamp(pixel::ceilToInt(layoutHeight_), 1, kMaxSide);
  picture.reset(w, h, background ? (0xFF000000 | backgroundColor) : 0,
                border ? std::optional<uint32_t>(borderColor) : std::nullopt);
  layout_.capture(picture, resolvedText(), std::min(scrollH_, maxScrollH()));
}

void TextField::renderBitmap() const {
  capturePicture(picture_);
  if (!bitmap_ || bitmap_->disposed()) bitmap_ = rt::make<BitmapData>(picture_.width(), picture_.height(), true, 0);
  picture_.paint(*bitmap_);
  bitmapValid_ = true;
  paintStale_ = true;  // a paint still in flight shows an older text
}

std::span<const CharFormat> TextField::resolvedText() const { return {resolved_.data(), chars_.size()}; }

const BitmapData* TextField::drawnBitmap() const {
  if (paintInBackground && bitmap_ && !bitmap_->disposed()) {
    renderInBackground();
  } else if (!bitmapValid_ || !layoutValid_) {
    renderBitmap();
  }
  return bitmap_.get();
}

void TextField::renderInBackground() const {
  if (paintInFlight_ && paintJob_->finished()) {
    paintInFlight_ = false;
    const BitmapData& painted = *paintJob_->bitmap;
    if (paintJob_->failed() || !painted.pixels()) {
      renderBitmap();  // here instead, where a failure is reported
      return;
    }
    if (!paintStale_) {
      if (bitmap_->width() != painted.width() || bitmap_->height() != painted.height()) {
        bitmap_->resize(painted.width(), painted.height());
      }
      std::copy_n(painted.pixels(), static_cast<std::size_t>(painted.width()) * painted.height(),
                  bitmap_->mutablePixels());
      bitmap_->markDirty();
    }
  }
  if (bitmapValid_ && layoutValid_) return;
  if (paintInFlight_) return;  // the last change is still painting; this one goes once it is shown
  if (!paintJob_) paintJob_ = std::make_shared<TextFieldPaintJob>();
  capturePicture(paintJob_->picture);
  bitmapValid_ = true;
  paintInFlight_ = true;
  paintStale_ = false;
  TextPainter::instance().submit(paintJob_);
}

}  // namespace display
