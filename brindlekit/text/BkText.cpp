/*
 * Lays text out in a text field and turns it into the sprite's graphic in two stages, each with
 * its own flag. Setters change the field or _defaultFormat and set _regen; fitGraphicToText
 * consumes that flag, measures, picks the graphic or a corner of it, and sets _repaint. paintNow
 * consumes _repaint on the calling thread, while regenInBackground hands a recorded paint to the
 * painter and copies the result in at a later draw. Both paths get their steps from recordPaint,
 * which replays the border, default and range formats. The field exists only between construct and
 * destroy, so methods that use it check for null.
 */
#include "brindlekit/text/BkText.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/atlas/BkAtlas.h"
#include "brindlekit/graphics/atlas/BkNode.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/text/BkTextAlign.h"
#include "brindlekit/text/BkTextPaintJob.h"
#include "brindlekit/util/BkDestroyUtil.h"
#include "display/BitmapData.h"
#include "display/text/Font.h"
#include "display/text/TextPainter.h"
#include "display/text/Utf8.h"
#include "host/AssetType.h"
#include "host/Assets.h"
#include "runtime/Convert.h"

namespace brindlekit {

namespace {

// Drops the fraction, so 20.7 gives 20 and -3.9 gives -3. The test is written as a negation so
// that NaN, which fails every ordering comparison, also gives 0; casting NaN or an out-of-range
// double to int32_t is undefined.
int32_t truncated(double value) {
  if (!(std::abs(value) < 2147483648.0)) return 0;
  return static_cast<int32_t>(value);
}

// A font asset id names a font file; text selects fonts by family.
std::string fontFamilyFor(const std::string& name) {
  // A name that is no font asset is taken to be a family already. A font file that yields no
  // family name falls back to the name passed in.
  if (!host::Assets::exists(name, host::AssetType::FONT)) return name;
  std::string family = display::Font::familyOfFile(host::Assets::getPath(name));
  return family.empty() ? name : family;
}

}  // namespace

// Only stores the arguments; construct applies them once the text field and formats exist.
BkText::BkText(double x, double y, double fieldWidth, std::optional<std::string> text_, int32_t size,
               bool embeddedFont)
    : BkSprite(x, y),
      initialText_(std::move(text_)),
      initialFieldWidth_(fieldWidth),
      initialSize_(size),
      embeddedFont_(embeddedFont) {}

void BkText::construct() {
  BkSprite::construct();
  // An empty text still lays out one line, so it measures one line high.
  const bool hasText = initialText_ && !initialText_->empty();
  // There is no field yet, so this fills only the text member. The field gets its content further
  // down, where an empty text becomes a single space while the member stays empty.
  set_text(hasText ? *initialText_ : std::string());
  textField = rt::make<display::TextField>();
  textField->selectable = false;
  textField->setMultiline(true);
  textField->setWordWrap(true);
  _defaultFormat = rt::make<display::TextFormat>();
  _defaultFormat->size = static_cast<double>(initialSize_);
  _defaultFormat->color = 0xFFFFFFu;
  // Needs both the field and _defaultFormat, and returns without effect if either is missing, so
  // it comes after they are made.
  set_font(BkAssets::FONT_DEFAULT);
  _formatAdjusted = rt::make<display::TextFormat>();
  textField->setDefaultTextFormat(*_defaultFormat);
  textField->setText(hasText ? *initialText_ : std::string(" "));
  initialText_.reset();
  set_fieldWidth(initialFieldWidth_);
  // set_font above has switched embedFonts on, so the constructor's choice must be written after
  // it.
  textField->embedFonts = embeddedFont_;
  textField->sharpness = 100;
  // A provisional height: the fitGraphicToText call below replaces it with one derived from the
  // measured text.
  textField->setHeight(10);
  set_allowCollisions(NONE);
  set_moves(false);
  _regen = true;
  fitGraphicToText();  // measured now; painted when first drawn or measured again
  shadowOffset = BkPoint::get(1, 1);
}

void BkText::destroy() {
  textField = nullptr;
  _font.clear();
  _defaultFormat = nullptr;
  _formatAdjusted = nullptr;
  _formatRanges.clear();
  _borderPixels = nullptr;
  _fieldPixels = nullptr;
  _shownPaint.forget();
  _paintJob = nullptr;  // one in flight is kept by the painter until it is done
  // showFinishedPaint dereferences _paintJob whenever this flag is set, so the two are cleared
  // together.
  _paintInFlight = false;
  if (_cornerFrame) _cornerFrame->destroy();
  _cornerFrame = nullptr;
  shadowOffset = BkDestroyUtil::put(shadowOffset);
  BkSprite::destroy();
}

// ---------------------------------------------------------------- sprite overrides

void BkText::draw() {
  if (paintInBackground) {
    regenInBackground();
  } else {
    regenGraphic();
  }
  BkSprite::draw();
}

// The size always reflects the current text. Measuring needs only the
// layout: the pixels follow when the text is drawn or its frame is asked for
// (drawFrame), so a text measured several times while it is set up (a
// button's label being centred) is painted once.
double BkText::get_width() const {
  // Measuring changes the graphic and the flags, which a const getter cannot do directly. When
  // _regen is clear the call returns at once, so repeated reads cost no new layout.
  const_cast<BkText*>(this)->fitGraphicToText();
  return BkSprite::get_width();
}

double BkText::get_height() const {
  const_cast<BkText*>(this)->fitGraphicToText();
  return BkSprite::get_height();
}

void BkText::updateHitbox() {
  fitGraphicToText();
  BkSprite::updateHitbox();
}

void BkText::calcFrame(bool runOnCpp) {
  if (!textField) return;
  if (BkG::renderTile && !runOnCpp) return;
  // Paints on this thread even when paintInBackground is set, so the base class computes the frame
  // from current pixels.
  regenGraphic();
  BkSprite::calcFrame(runOnCpp);
}

void BkText::drawFrame(bool force) {
  // A forced call sets _regen and not just _repaint, so the text is measured again as well as
  // painted.
  _regen = _regen || force;
  BkSprite::drawFrame(_regen || _repaint);
}

void BkText::updateColorTransform() {
  // The text's colour is in its format: only alpha goes through the transform.
  colorTransform.redMultiplier = colorTransform.greenMultiplier = colorTransform.blueMultiplier = 1;
  colorTransform.alphaMultiplier = alpha != 1 ? alpha : 1;
  useColorTransform = alpha != 1;
  dirty = true;
}

uint32_t BkText::set_color(uint32_t value) {
  // Compares the low 24 bits, as the format holds no alpha: with a format colour of 0xFF0000,
  // passing 0x80FF0000 changes nothing and leaves the color member as it was.
  if (!_defaultFormat || _defaultFormat->color == (value & 0xFFFFFFu)) return value;
  _defaultFormat->color = value & 0xFFFFFFu;
  color = value;
  updateDefaultFormat();
  return value;
}

const rt::Ref<BkGraphic>& BkText::set_graphic(const rt::Ref<BkGraphic>& value) {
  // Holds the old graphic across the base call, which may drop the sprite's own reference; it is
  // still compared and offered for removal below.
  rt::Ref<BkGraphic> old = graphic;
  BkSprite::set_graphic(value);
  if (old && old != graphic && BkG::bitmap) BkG::bitmap->removeIfNoUse(old);
  // _textGraphic is a plain pointer that owns nothing. Clearing it once its graphic is replaced
  // keeps ownsGraphic from matching a later graphic that lands on the same address.
  if (old.get() == _textGraphic && old != graphic) _textGraphic = nullptr;
  return graphic;
}

const rt::Ref<BkFramesCollection>& BkText::set_frames(const rt::Ref<BkFramesCollection>& value) {
  BkSprite::set_frames(value);
  _regen = _repaint = false;  // a newly loaded graphic counts as up to date
  return frames;
}

// ---------------------------------------------------------------- styling

BkText& BkText::setFormat(std::optional<std::string> font, int32_t size, uint32_t color_,
                          std::optional<std::string> alignment, std::optional<BkTextBorderStyle> style,
                          uint32_t borderColor_, bool embedded) {
  // A missing font means different things here: with embedded set it selects the default font,
  // otherwise it leaves the current font alone.
  if (embedded) {
    set_font(font);
  } else if (font) {
    set_systemFont(*font);
  }
  set_size(size);
  set_color(color_);
  if (alignment) set_alignment(*alignment);
  // A missing style removes the border, and since size and quality are not passed, both return to
  // their defaults of 1.
  setBorderStyle(style.value_or(BkTextBorderStyle::NONE), borderColor_);
  updateDefaultFormat();
  return *this;
}

BkText& BkText::setBorderStyle(BkTextBorderStyle style, uint32_t color_, double size, double quality) {
  set_borderStyle(style);
  set_borderColor(color_);
  set_borderSize(size);
  set_borderQuality(quality);
  return *this;
}

void BkText::updateDefaultFormat() {
  if (!textField || !_defaultFormat) return;
  // The default format covers text set later, and setTextFormat covers the characters already
  // there. The second call also overwrites the range formats in the field; applyFormats puts them
  // back at the next paint.
  textField->setDefaultTextFormat(*_defaultFormat);
  textField->setTextFormat(*_defaultFormat);
  _regen = true;
}

// ---------------------------------------------------------------- properties

const std::string& BkText::set_text(const std::string& value) {
  text = value;
  // Compares with the field and not with the old text member: a text built empty holds a space in
  // its field, so setting an empty string still changes the field and asks for a rebuild.
  if (textField && textField->text() != value) {
    textField->setText(value);
    _regen = true;
  }
  return text;
}

int32_t BkText::set_size(int32_t value) {
  if (!_defaultFormat) return value;
  _defaultFormat->size = value;
  updateDefaultFormat();  // dirty even for the same size
  return value;
}

int32_t BkText::get_size() const {
  return _defaultFormat && _defaultFormat->size ? truncated(*_defaultFormat->size) : 0;
}

// The stored name is the resolved family, so after a font asset id is set, get_font can return a
// different string from the one passed in. On a text without a field nothing changes and the old
// name is returned.
const std::string& BkText::set_font(const std::optional<std::string>& value) {
  if (!textField || !_defaultFormat) return _font;
  textField->embedFonts = true;
  _defaultFormat->font = value ? fontFamilyFor(*value) : BkAssets::FONT_DEFAULT;
  updateDefaultFormat();
  _font = *_defaultFormat->font;
  return _font;
}

const std::string& BkText::set_fontByName(const rt::Dynamic& value) {
  return set_font(value.isNull() ? std::nullopt : std::optional<std::string>(rt::fromDynamic<std::string>(value)));
}

bool BkText::get_embedded() {
  if (textField) textField->embedFonts = true;
  return true;
}

std::string BkText::get_systemFont() const {
  return _defaultFormat && _defaultFormat->font ? *_defaultFormat->font : std::string();
}

// Leaves _font alone, so get_font keeps reporting the last name given through set_font, while
// get_systemFont reads whichever family the format holds now.
std::string BkText::set_systemFont(const std::string& value) {
  if (!textField || !_defaultFormat) return value;
  textField->embedFonts = false;
  _defaultFormat->font = value;
  updateDefaultFormat();
  return value;
}

bool BkText::get_bold() const { return _defaultFormat && _defaultFormat->bold.value_or(false); }

bool BkText::set_bold(bool value) {
  // An unset flag counts as false, so turning bold off on a format that never had it causes no
  // rebuild.
  if (_defaultFormat && _defaultFormat->bold.value_or(false) != value) {
    _defaultFormat->bold = value;
    updateDefaultFormat();
  }
  return value;
}

bool BkText::get_italic() const { return _defaultFormat && _defaultFormat->italic.value_or(false); }

bool BkText::set_italic(bool value) {
  if (_defaultFormat && _defaultFormat->italic.value_or(false) != value) {
    _defaultFormat->italic = value;
    updateDefaultFormat();
  }
  return value;
}

bool BkText::get_wordWrap() const { return textField && textField->wordWrap(); }

bool BkText::set_wordWrap(bool value) {
  if (textField && textField->wordWrap() != value) {
    textField->setWordWrap(value);
    _regen = true;
  }
  return value;
}

std::string BkText::get_alignment() const {
  return BkTextAlign::fromOpenFL(_defaultFormat ? _defaultFormat->align : std::nullopt);
}

std::string BkText::set_alignment(const std::string& value) {
  if (!_defaultFormat) return value;
  _defaultFormat->align = BkTextAlign::toOpenFL(value);
  updateDefaultFormat();
  return value;
}

double BkText::get_fieldWidth() const { return textField ? textField->width() : 0; }

// A width of zero or less lets the field size itself to unwrapped text; a positive one, such as
// 200, fixes the width and wraps at it. Auto-sizing goes off before the width is set, so that it
// cannot resize the field again.
double BkText::set_fieldWidth(double value) {
  if (!textField) return value;
  if (value <= 0) {
    set_wordWrap(false);
    textField->setAutoSize(display::TextFieldAutoSize::Left);
  } else {
    textField->setAutoSize(display::TextFieldAutoSize::None);
    set_wordWrap(true);
    textField->setWidth(value);
  }
  _regen = true;
  return value;
}

bool BkText::get_autoSize() const {
  return textField && textField->autoSize() != display::TextFieldAutoSize::None;
}

// Changes only the sizing mode; unlike set_fieldWidth it leaves word wrap as it is.
bool BkText::set_autoSize(bool value) {
  if (textField) {
    textField->setAutoSize(value ? display::TextFieldAutoSize::Left : display::TextFieldAutoSize::None);
    _regen = true;
  }
  return value;
}

BkTextBorderStyle BkText::set_borderStyle(BkTextBorderStyle style) {
  if (style != borderStyle) _regen = true;
  return borderStyle = style;
}

uint32_t BkText::set_borderColor(uint32_t value) {
  // Without a border the colour is not visible, so no rebuild is asked for. Choosing a style later
  // does that in set_borderStyle.
  if (borderColor != value && borderStyle != BkTextBorderStyle::NONE) _regen = true;
  borderColor = value;
  // A top byte below 255 counts as translucent: 0xFF000000 is opaque, 0x80000000 is not, and
  // neither is a colour written without alpha, such as 0x000000.
  _hasBorderAlpha = (value >> 24) < 255;
  return value;
}

double BkText::set_borderSize(double value) {
  if (value != borderSize && borderStyle != BkTextBorderStyle::NONE) _regen = true;
  return borderSize = value;
}

double BkText::set_borderQuality(double value) {
  // Clamped before the comparison, so passing 3 when the quality is already 1 causes no rebuild.
  value = std::clamp(value, 0.0, 1.0);
  if (value != borderQuality && borderStyle != BkTextBorderStyle::NONE) _regen = true;
  return borderQuality = value;
}

// ---------------------------------------------------------------- rebuilding

bool BkText::ownsGraphic() const { return graphic && graphic.get() == _textGraphic && graphic->bitmap; }

void BkText::regenGraphic() {
  if (!textField) return;
  fitGraphicToText();
  if (_repaint) paintNow();
}

void BkText::fitGraphicToText() {
  if (!textField || !_regen) return;
  const bool own = ownsGraphic();
  // frameWidth and frameHeight describe the part on show, which can be smaller than the bitmap
  // when a corner is displayed.
  const int32_t oldWidth = own ? frameWidth : 0;
  const int32_t oldHeight = own ? frameHeight : VERTICAL_GUTTER;
  const double newWidth = textField->width();
  const double textHeight = textField->textHeight();
  // A text height of 0 keeps the previous height, or the bare gutter of 4 when there is no graphic
  // of its own. Otherwise a text 11 high gives 15.
  const double newHeight = textHeight == 0 ? oldHeight : textHeight + VERTICAL_GUTTER;
  // Sizes compare in whole pixels: a fractional measurement that truncates to
  // the current size keeps the graphic (and its texture).
  const int32_t wholeWidth = truncated(newWidth);
  const int32_t wholeHeight = truncated(newHeight);
  // Say the graphic is 100 × 15 and fully shown. A text 120 wide gets a new graphic, one 60 wide
  // shows a 60 × 15 corner, and one measuring 100.4 truncates to 100 and changes neither graphic
  // nor frame.
  if (!own || !graphicHolds(wholeWidth, wholeHeight)) {
    height = newHeight;
    const std::string key = BkG::bitmap->getUniqueKey(std::string("text"));
    makeGraphic(wholeWidth, wholeHeight, 0, false, key);
    // The record describes the bitmap just replaced; forgetting it forces a full paint and
    // releases its hold on that bitmap.
    _shownPaint.forget();
    _textGraphic = graphic.get();
    _freshGraphic = true;
    frameHeight = truncated(height);
    textField->setHeight(height * 1.2);
    _flashRect.setTo(0, 0, newWidth, newHeight);
  } else if (wholeWidth != oldWidth || wholeHeight != oldHeight) {
    height = newHeight;
    showCorner(wholeWidth, wholeHeight);
    frameHeight = truncated(height);
    textField->setHeight(height * 1.2);
    _flashRect.setTo(0, 0, newWidth, newHeight);
  }
  // The flags are written after the graphic is settled, because set_frames clears both and would
  // lose the pending paint if it ran later.
  _regen = false;
  _repaint = true;
  set_frame(frame);
}

void BkText::paintNow() {
  _repaint = false;
  if (!graphic || !graphic->bitmap) return;
  _paintStale = true;  // a paint still in flight shows an older text
  _freshGraphic = false;
  recordPaint(_paint);
  // Both scratch bitmaps are kept for later paints. The border one is made only when a border
  // layer is needed, so the pointer handed to paint below can be null.
  if (!_fieldPixels) _fieldPixels = rt::make<display::BitmapData>(1, 1, true, 0u);
  if (usesBorderLayer() && !_borderPixels) _borderPixels = rt::make<display::BitmapData>(1, 1, true, 0u);
  display::BitmapData& pixels = *graphic->bitmap;
  // A text edited in one of its lines repaints that line's rows, when the
  // graphic and the field's pixels are still exactly what the last paint left.
  const bool lastPaintShown = _shownPaint.valid && _shownPaint.graphic == graphic->bitmap &&
                              _shownPaint.graphicVersion == pixels.version() &&
                              _shownPaint.field == _fieldPixels &&
                              _shownPaint.fieldVersion == _fieldPixels->version();
  const std::optional<display::TextPicture::Rows> rows =
      lastPaintShown ? _paint.rowsChangedSince(_shownPaint.paint) : std::nullopt;
  if (rows) {
    _paint.paintRows(pixels, *_fieldPixels, *rows, _shownPaint.paint);
  } else {
    _paint.paint(pixels, _borderPixels.get(), *_fieldPixels);
  }
  // The steps just painted become the reference for the next comparison, and the older record
  // becomes the buffer that the next recording resets, so neither is copied.
  std::swap(_paint, _shownPaint.paint);
  _shownPaint.valid = true;
  _shownPaint.graphic = graphic->bitmap;
  // The versions are read after painting, so they include this paint's own writes. If either
  // differs next time, the pixels are no longer what this paint left and everything is repainted.
  _shownPaint.graphicVersion = pixels.version();
  _shownPaint.field = _fieldPixels;
  _shownPaint.fieldVersion = _fieldPixels->version();
}

void BkText::regenInBackground() {
  // Runs first so that a finished paint reaches the graphic and frees the single job before a new
  // change is considered.
  showFinishedPaint();
  if (!textField) return;
  fitGraphicToText();
  if (!_repaint) return;
  // The first picture of a graphic cannot wait: there is nothing older to show.
  if (_freshGraphic || !ownsGraphic()) {
    regenGraphic();
    return;
  }
  if (!_paintJob) _paintJob = std::make_shared<BkTextPaintJob>();
  if (_paintInFlight) return;  // the last change is still painting; this one goes once it is shown
  // The job is rewritten only when none is in flight, since the painter may still be reading its
  // steps. If B and then C are set while A is painting, _repaint stays set and C is what gets
  // recorded next; B is never painted.
  recordPaint(_paintJob->steps);
  _repaint = false;
  _paintInFlight = true;
  _paintStale = false;
  display::TextPainter::instance().submit(_paintJob);
}

void BkText::showFinishedPaint() {
  // The flag is tested first because _paintJob stays null until the first background paint.
  if (!_paintInFlight || !_paintJob->finished()) return;
  _paintInFlight = false;
  // The result is dropped when paintNow has painted something newer in the meantime, or when the
  // sprite now shows a graphic this text did not make.
  if (_paintStale || !ownsGraphic()) return;
  display::BitmapData& shown = *graphic->bitmap;
  const display::BitmapData& painted = *_paintJob->graphic;
  if (_paintJob->failed() || painted.width() != shown.width() || painted.height() != shown.height() ||
      !painted.pixels() || !shown.mutablePixels()) {
    // Setting both flags makes regenInBackground, which called this, go on to regenGraphic within
    // the same draw.
    _freshGraphic = true;  // paint it here instead, where a failure is reported
    _repaint = true;
    return;
  }
  // The sizes were checked equal above, so one contiguous copy covers the bitmap. The factors are
  // widened before multiplying so that the product cannot overflow int.
  std::copy_n(painted.pixels(), static_cast<size_t>(shown.width()) * static_cast<size_t>(shown.height()),
              shown.mutablePixels());
  shown.markDirty();
  set_frame(frame);
}

void BkText::recordPaint(BkTextPaint& paint) {
  const display::BitmapData& pixels = *graphic->bitmap;
  paint.reset(pixels.width(), pixels.height(), usesBorderLayer());
  // An empty text leaves a record that has its size but no copies of the text.
  if (textField->text().empty()) return;
  _recording = &paint;
  // Alignment is copied only here. applyFormats reuses _formatAdjusted without touching its
  // alignment, so the value set now lasts through both passes.
  copyTextFormat(*_defaultFormat, *_formatAdjusted, true);
  _matrix.identity();
  // The border is recorded before the text so that the text lies on top, with the border layer
  // blended in between. The second applyFormats is needed because the border pass leaves the field
  // in border colours.
  applyBorderStyle();
  applyBorderTransparency();
  applyFormats(*_formatAdjusted, false);
  drawTextFieldTo(BkTextPaint::Layer::Graphic);
  _recording = nullptr;
}

bool BkText::usesBorderLayer() const { return _hasBorderAlpha && borderStyle != BkTextBorderStyle::NONE; }

// Reads the bitmap without a check; fitGraphicToText tests ownsGraphic first, which ensures there
// is one.
bool BkText::graphicHolds(int32_t width_, int32_t height_) const {
  const display::BitmapData& pixels = *graphic->bitmap;
  return width_ > 0 && height_ > 0 && width_ <= pixels.width() && height_ <= pixels.height();
}

void BkText::showCorner(int32_t width_, int32_t height_) {
  // A frame belongs to one graphic, so it is remade after the graphic changes. For the same
  // graphic only its rectangle is resized.
  if (!_cornerFrame || _cornerFrame->parent != graphic) {
    if (_cornerFrame) _cornerFrame->destroy();
    _cornerFrame = rt::make<BkFrame>(graphic);
  }
  BkFrame& corner = *_cornerFrame;
  corner.sourceSize->set(width_, height_);
  if (corner.frame) {
    corner.frame->set(0, 0, width_, height_);
    corner.set_frame(corner.frame);  // the texture coordinates follow the rectangle
  } else {
    corner.set_frame(BkRect::get(0, 0, width_, height_));
  }
  corner.cacheFrameMatrix();
  set_frame(_cornerFrame);
  resetHelpers();
}

void BkText::copyTextFormat(const display::TextFormat& from, display::TextFormat& to, bool withAlignment) {
  to.font = from.font;
  to.bold = from.bold;
  to.italic = from.italic;
  to.size = from.size;
  to.color = from.color;
  if (withAlignment) to.align = from.align;
}

void BkText::drawTextFieldTo(BkTextPaint::Layer layer) {
  if (_recording) _recording->addCopy(_matrix, layer);
}

void BkText::copyTextWithOffset(double x, double y) {
  _matrix.translate(x, y);
  drawTextFieldTo(_hasBorderAlpha ? BkTextPaint::Layer::Border : BkTextPaint::Layer::Graphic);
}

void BkText::applyBorderStyle() {
  if (borderStyle == BkTextBorderStyle::NONE) return;
  // Quality sets how many steps make up the border: size 4 at quality 0.5 gives 2 steps of 2
  // pixels, and size 1 at quality 0.3 truncates to 0 and is raised to 1 step of 1. The steps add
  // up to borderSize either way.
  int32_t iterations = truncated(borderSize * borderQuality);
  if (iterations <= 0) iterations = 1;
  const double delta = borderSize / iterations;
  // Puts the field into border colours and, while recording, captures that picture for the copies
  // that follow.
  applyFormats(*_formatAdjusted, true);
  if (borderStyle == BkTextBorderStyle::SHADOW) {
    // The moves accumulate: size 2 in two steps puts copies at (1, 1) and (2, 2). The translation
    // below takes the matrix back by shadowOffset times the size, which with the default offset of
    // (1, 1) is exactly the origin.
    for (int32_t i = 0; i < iterations; ++i) copyTextWithOffset(delta, delta);
    _matrix.translate(-shadowOffset->x() * borderSize, -shadowOffset->y() * borderSize);
  } else if (borderStyle == BkTextBorderStyle::OUTLINE) {
    double d = delta;
    // Each pass walks a ring around the text and ends at its centre. With d at 1 the copies land
    // on (-1, -1), (0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1) and (-1, 0). Size 2 at full
    // quality adds a second ring at distance 2, so 16 copies in total.
    for (int32_t i = 0; i < iterations; ++i) {
      copyTextWithOffset(-d, -d);  // upper-left
      copyTextWithOffset(d, 0);    // upper-middle
      copyTextWithOffset(d, 0);    // upper-right
      copyTextWithOffset(0, d);    // middle-right
      copyTextWithOffset(0, d);    // lower-right
      copyTextWithOffset(-d, 0);   // lower-middle
      copyTextWithOffset(-d, 0);   // lower-left
      copyTextWithOffset(0, -d);   // middle-left
      _matrix.translate(d, 0);     // back to the centre
      d += delta;
    }
  } else if (borderStyle == BkTextBorderStyle::OUTLINE_FAST) {
    double d = delta;
    // Uses the four corners alone, half the copies of OUTLINE per ring. The last copy is at (-d,
    // d), so moving by (d, -d) returns to the centre.
    for (int32_t i = 0; i < iterations; ++i) {
      copyTextWithOffset(-d, -d);     // upper-left
      copyTextWithOffset(d * 2, 0);   // upper-right
      copyTextWithOffset(0, d * 2);   // lower-right
      copyTextWithOffset(-d * 2, 0);  // lower-left
      _matrix.translate(d, -d);
      d += delta;
    }
  }
}

void BkText::applyBorderTransparency() {
  if (!_hasBorderAlpha) return;
  // Made once and kept, so a reader by name sees the alpha the border was last blended with.
  if (!_borderColorTransform) _borderColorTransform.emplace();
  // The top byte scaled to 0 through 1: 0x80 gives 128 / 255, about 0.5.
  _borderColorTransform->alphaMultiplier = (borderColor >> 24) / 255.0;
  // Without a border nothing was drawn on the layer, so there is nothing to blend.
  if (!usesBorderLayer() || !_recording) return;
  _recording->addBorderBlend(_borderColorTransform->alphaMultiplier);
}

void BkText::applyFormats(display::TextFormat& formatToFill, bool useBorderColor) {
  copyTextFormat(*_defaultFormat, formatToFill, false);
  // The border's alpha is masked off because it is applied once to the whole layer, not to each
  // copy.
  formatToFill.color = useBorderColor ? std::optional<uint32_t>(borderColor & 0xFFFFFFu) : _defaultFormat->color;
  // The default goes over the whole text first and the ranges on top in list order, so where two
  // overlap the later one wins.
  textField->setTextFormat(formatToFill);
  const int32_t length = textField->length();
  for (const rt::Ref<BkTextFormatRange>& range : _formatRanges) {
    if (range->range->start > length - 1) break;  // ranges are sorted by start
    const BkTextFormat& format = *range->format;
    copyTextFormat(*format.format, formatToFill, false);
    formatToFill.color =
        useBorderColor ? std::optional<uint32_t>(format.borderColor & 0xFFFFFFu) : format.format->color;
    applyRange(formatToFill, range->range->start, std::min(range->range->end, length), length);
  }
  // Captured after the last range is applied, so the copies added afterwards carry the complete
  // formatting.
  if (_recording) textField->capturePicture(_recording->nextPicture());
}

// Applies a range's format, reading its indexes as the text field does (−1, −1
// the whole text; start, −1 one character) but clamping any other pair to the
// text instead of letting the field reject it while the text is drawn.
void BkText::applyRange(display::TextFormat& format, int32_t start, int32_t end, int32_t length) {
  if (start == -1 && end == -1) {
    start = 0;
    end = length;
  } else if (start >= 0 && end == -1) {
    end = start + 1;
  } else {
    // With 10 characters, the pair 3, 100 becomes 3 to 10 and -5, 4 becomes 0 to 4. A pair that
    // ends up empty is skipped below.
    start = std::max(start, 0);
  }
  end = std::min(end, length);
  if (end <= start) return;
  textField->setTextFormat(format, start, end);
}

// ---------------------------------------------------------------- format ranges

BkText& BkText::addFormat(const rt::Ref<BkTextFormat>& format, int32_t start, int32_t end) {
  _formatRanges.push_back(rt::make<BkTextFormatRange>(format, start, end));
  // The sort is stable, so of two ranges with the same start the one added later is applied later
  // and overrides the other.
  std::stable_sort(_formatRanges.begin(), _formatRanges.end(),
                   [](const rt::Ref<BkTextFormatRange>& left, const rt::Ref<BkTextFormatRange>& right) {
                     return left->range->start < right->range->start;
                   });
  _regen = true;
  return *this;
}

BkText& BkText::removeFormat(const rt::Ref<BkTextFormat>& format, std::optional<int32_t> start,
                             std::optional<int32_t> end) {
  // Walks backwards so that erasing an entry does not move those still to be visited. The index is
  // signed because it ends at -1.
  for (int64_t i = static_cast<int64_t>(_formatRanges.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int64_t>(_formatRanges.size())) continue;  // a split re-sorted the list
    rt::Ref<BkTextFormatRange> range = _formatRanges[static_cast<size_t>(i)];
    if (range->format != format) continue;
    BkRange<int32_t>& r = *range->range;
    // Leaving out either bound removes every range that uses this format.
    if (!start || !end) {
      _formatRanges.erase(_formatRanges.begin() + i);
    } else if (*start >= r.end || *end <= r.start) {
      continue;
    } else if (r.start < *start && *end < r.end) {
      // Worked on a range 2 to 10: removing 4 to 6 leaves 2 to 4 and 6 to 10, removing 0 to 5
      // leaves 5 to 10, removing 6 to 12 leaves 2 to 6, and removing 0 to 12 erases it. The old
      // end is saved because r.end is overwritten before the second piece is added.
      const int32_t oldEnd = r.end;
      r.end = *start;
      addFormat(format, *end, oldEnd);
    } else if (*start <= r.start && *end < r.end) {
      r.start = *end;
    } else if (r.start < *start && r.end <= *end) {
      r.end = *start;
    } else {
      _formatRanges.erase(std::find(_formatRanges.begin(), _formatRanges.end(), range));
    }
  }
  _regen = true;
  return *this;
}

BkText& BkText::clearFormats() {
  _formatRanges.clear();
  // The field's characters still carry the dropped formats, so the default is laid over them
  // again.
  updateDefaultFormat();
  return *this;
}

bool BkText::stampOnAtlas(BkAtlas& atlas) {
  // Paints at once whatever paintInBackground says, so the atlas receives the current text.
  regenGraphic();
  if (!graphic || !graphic->bitmap) return false;
  // The atlas takes the whole picture: a text showing a corner of a larger
  // graphic is first given one of its own size.
  if (ownsGraphic() && (frameWidth != graphic->bitmap->width() || frameHeight != graphic->bitmap->height())) {
    // Disowning the graphic makes ownsGraphic false, so the rebuild makes a new one of the text's
    // exact size and not another corner.
    _textGraphic = nullptr;
    _regen = true;
    regenGraphic();
  }
  rt::Ref<BkNode> node = atlas.addNode(graphic->bitmap, graphic->key);
  if (!node) return false;
  // set_frames clears both dirty flags, so the packed picture is not repainted until the text
  // changes again.
  set_frames(node->getImageFrame());
  return true;
}

BkText& BkText::applyMarkup(const std::string& input, const std::vector<rt::Ref<BkTextFormatMarkerPair>>& rules) {
  // With no rules the call changes nothing: the input is not even set as the text.
  if (rules.empty()) return *this;
  clearFormats();
  struct Block {
    int32_t start;
    int32_t end;  // -1 while open
    const BkTextFormatMarkerPair* rule;
    int32_t markerLength;
  };
  std::vector<Block> blocks;
  // Works on code points so that the block positions match the indexes the format ranges use, even
  // for characters that take several bytes in UTF-8.
  const std::u32string source = display::Utf8::decode(input);
  const auto occursAt = [&source](const std::u32string& marker, size_t p) {
    return p + marker.size() <= source.size() && source.compare(p, marker.size(), marker) == 0;
  };
  for (const rt::Ref<BkTextFormatMarkerPair>& rule : rules) {
    if (!rule || rule->marker.empty() || !rule->format) continue;
    const std::u32string marker = display::Utf8::decode(rule->marker);
    if (source.find(marker) == std::u32string::npos) continue;
    bool open = false;
    for (size_t p = 0; p < source.size(); ++p) {
      if (!occursAt(marker, p)) continue;
      if (!open) {
        blocks.push_back({static_cast<int32_t>(p), -1, rule.get(), static_cast<int32_t>(marker.size())});
      } else {
        // One rule is scanned to the end before the next begins, so the last block is the one this
        // rule opened.
        blocks.back().end = static_cast<int32_t>(p);
      }
      open = !open;
    }
  }
  std::u32string stripped = source;
  for (const rt::Ref<BkTextFormatMarkerPair>& rule : rules) {
    if (!rule || rule->marker.empty()) continue;
    const std::u32string marker = display::Utf8::decode(rule->marker);
    std::u32string out;
    for (size_t p = 0; p < stripped.size();) {
      if (stripped.compare(p, marker.size(), marker) == 0) {
        p += marker.size();
      } else {
        out.push_back(stripped[p++]);
      }
    }
    stripped.swap(out);
  }
  // Each removed marker shifts every later position back by its length. An
  // open block has no closing marker, so only its start shifts positions.
  const auto shiftAfter = [&blocks](int32_t removedAt, int32_t length) {
    for (Block& b : blocks) {
      if (b.start > removedAt) b.start -= length;
      if (b.end > removedAt) b.end -= length;
    }
  };
  // With marker * the input "a *b* c" opens at 2 and closes at 4. Removing the opening marker
  // moves the end to 3, and removing the closing one moves nothing more, so the range 2 to 3
  // covers b in "a b c". The positions passed on are the already shifted ones, since earlier
  // removals have moved them.
  for (size_t i = 0; i < blocks.size(); ++i) {
    shiftAfter(blocks[i].start, blocks[i].markerLength);
    if (blocks[i].end >= 0) shiftAfter(blocks[i].end, blocks[i].markerLength);
  }
  set_text(display::Utf8::encode(stripped));
  // A block left open runs to the end of the text.
  for (const Block& b : blocks) addFormat(b.rule->format, b.start, b.end >= 0 ? b.end : static_cast<int32_t>(stripped.size()));
  return *this;
}

}  // namespace brindlekit
