/*
 * Draws a progress bar: a sprite showing the empty picture, with a filled picture over it, cut to
 * the share of the range that value covers. set_value clamps, runs the callbacks and redraws both
 * parts. In blit mode both pictures are bitmaps copied into the sprite's graphic, the empty one
 * first because it covers the old fill; in tile mode the fill is a clipped frame that draw shows
 * in a second pass. update can take value and position from a parent object. The closing part
 * registers the class for use by name.
 */
#include "brindlekit/ui/BkBar.h"

#include <cmath>
#include <cstdio>

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/util/BkDebugText.h"
#include "brindlekit/util/BkDestroyUtil.h"
#include "brindlekit/util/BkGradient.h"
#include "display/BitmapData.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace brindlekit {

namespace {

// Drops the fraction, so 17.9 gives 17. Converting a double that doesn't fit the integer is
// undefined in C++, so NaN, infinities and magnitudes from 2^31 up give 0; the negated test is
// what catches NaN.
int32_t truncated(double v) {
  if (!(std::abs(v) < 2147483648.0)) return 0;
  return static_cast<int32_t>(v);
}

// Halves go up for negative numbers too: 2.5 gives 3 and -2.5 gives -2, where std::round would
// give -3.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

// Fixed width of ten characters, so the text fits the buffer and each colour has one spelling in
// the cache keys.
std::string hex(uint32_t color) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", color);
  return text;
}

// Tells which side of the bar the fill is measured along; directions not listed here use the
// height.
bool horizontal(BkBarFillDirection d) {
  switch (d) {
    case BkBarFillDirection::LEFT_TO_RIGHT:
    case BkBarFillDirection::RIGHT_TO_LEFT:
    case BkBarFillDirection::HORIZONTAL_INSIDE_OUT:
    case BkBarFillDirection::HORIZONTAL_OUTSIDE_IN: return true;
    default: return false;
  }
}

}  // namespace

// Only stores the arguments; pictures, direction and range come from them in construct. The
// variable name is kept only when there is a parent to read it from.
BkBar::BkBar(double x, double y, std::optional<BkBarFillDirection> direction, int32_t width, int32_t height,
             rt::Ref<rt::Object> parent_, std::string variable, double min_, double max_, bool showBorder)
    : BkSprite(x, y),
      barWidth(width),
      barHeight(height),
      initialDirection_(direction),
      initialMin_(min_),
      initialMax_(max_),
      initialBorder_(showBorder) {
  if (parent_) {
    parent = std::move(parent_);
    parentVariable = std::move(variable);
  }
}

void BkBar::construct() {
  BkSprite::construct();
  _filledBarPoint = display::Point(0, 0);
  _filledBarRect = display::Rectangle(0, 0, 0, 0);
  if (BkG::renderBlit) {
    _zeroOffset = display::Point(0, 0);
    _emptyBarRect = display::Rectangle(0, 0, 0, 0);
    // A transparent canvas of the bar's size, which updateEmptyBar and updateFilledBar paint into.
    makeGraphic(barWidth, barHeight, 0x00000000, true);
  } else {
    _filledBkRect = BkRect::get(0, 0, 0, 0);
  }
  resolveParentField();
  // The order matters from here on: setRange needs the fill axis for pxPerPercent, and it ends in
  // set_value, whose redraw needs both pictures.
  set_fillDirection(initialDirection_.value_or(BkBarFillDirection::LEFT_TO_RIGHT));
  createColoredEmptyBar(0xFF005100, initialBorder_, 0xFFFFFFFF);
  createColoredFilledBar(0xFF00F400, initialBorder_, 0xFFFFFFFF);
  setRange(initialMin_, initialMax_);
}

std::string BkBar::toString() const {
  BkDebugText text;
  text.add("min", min).add("max", max).add("range", range).add("%", pct).add("px/%", pxPerPercent).add("value", value);
  return text.text();
}

// Gives pooled objects back, disposes the blit bitmaps and drops the parent and callbacks before
// the sprite's own cleanup. Disposing is why _emptyBar and _filledBar must be bitmaps that belong
// to this bar alone.
void BkBar::destroy() {
  positionOffset = BkDestroyUtil::put(positionOffset);
  if (BkG::renderTile) {
    _frontFrame = nullptr;
    _filledBkRect = BkDestroyUtil::put(_filledBkRect);
  } else {
    if (_emptyBar) _emptyBar->dispose();
    if (_filledBar) _filledBar->dispose();
    _emptyBar = nullptr;
    _filledBar = nullptr;
  }
  // Null takes the releasing branch in both modes, so the use held on the filled picture's graphic
  // is given up here.
  set_frontFrames(nullptr);
  parent = nullptr;
  parentField_.reset();
  emptyCallback = nullptr;
  filledCallback = nullptr;
  BkSprite::destroy();
}

// ---------------------------------------------------------------- parent

void BkBar::resolveParentField() {
  // Reset first, so that an accessor bound to the old parent can't outlive a change to no parent
  // or no variable.
  parentField_.reset();
  if (parent && !parentVariable.empty()) {
    parentField_ = rt::PropertyAccessor::tryResolve(rt::Dynamic(parent), parentVariable);
  }
}

// The parent's field, or nothing when it is missing or null. A numeric field
// is read through an accessor resolved once, with no lookup by name per frame.
std::optional<double> BkBar::readParentField() {
  if (!parent) return std::nullopt;
  // Without a resolved accessor the field is looked up by name on each call, which also covers
  // fields that may be null.
  if (parentField_) return parentField_->get();
  const rt::Dynamic field = rt::Reflect::getProperty(rt::Dynamic(parent), parentVariable);
  if (field.isNull()) return std::nullopt;
  return field.toFloat();
}

// Makes update keep the bar at the parent's position plus this offset. It reads the parent set at
// that time, so a call without one stores just the offset.
void BkBar::trackParent(int32_t offsetX, int32_t offsetY) {
  fixedPosition = false;
  // The old offset goes back to the pool before the member is overwritten.
  if (positionOffset) positionOffset->put();
  positionOffset = BkPoint::get(offsetX, offsetY);
  if (!parent) return;
  const rt::Dynamic scroll = rt::Reflect::getProperty(rt::Dynamic(parent), "scrollFactor");
  // The parent can be an object of another kind, so scrollFactor is looked up by name; if it isn't
  // a BkPoint, the bar keeps its own factor. The numbers are copied, so later changes to the
  // parent's factor don't reach the bar.
  if (auto point = rt::dynamicCast<BkPoint>(scroll.isInstance() ? scroll.asInstance() : nullptr)) {
    scrollFactor->set(point->x(), point->y());
  }
}

// The accessor is resolved before the value is read, so the first reading already comes from the
// new parent. With track false the earlier tracking state stays as it was.
void BkBar::setParent(const rt::Ref<rt::Object>& parent_, const std::string& variable, bool track, int32_t offsetX,
                      int32_t offsetY) {
  parent = parent_;
  parentVariable = variable;
  resolveParentField();
  if (track) trackParent(offsetX, offsetY);
  updateValueFromParent();
}

// Ends only the following of the position: the parent stays, so update still takes value from it.
// The offset is kept too, but update ignores it while fixedPosition is set.
void BkBar::stopTrackingParent(int32_t posX, int32_t posY) {
  fixedPosition = true;
  set_x(posX);
  set_y(posY);
}

// A missing or null field counts as 0, which set_value then clamps: on a bar from 10 to 20 it
// becomes 10.
void BkBar::updateValueFromParent() { set_value(readParentField().value_or(0)); }

// An empty callback leaves the earlier one in place, so this can't clear one; killOnEmpty is
// overwritten on each call.
void BkBar::setCallbacks(Callback onEmpty, Callback onFilled, bool killOnEmpty_) {
  if (onEmpty) emptyCallback = std::move(onEmpty);
  if (onFilled) filledCallback = std::move(onFilled);
  killOnEmpty = killOnEmpty_;
}

// ---------------------------------------------------------------- value

void BkBar::setRange(double min_, double max_) {
  // Written as a negation so that a NaN limit is refused as well; nothing has been changed yet
  // when this throws.
  if (!(min_ < max_)) throw rt::Error(rt::Dynamic(std::string("BkBar: max cannot be less than or equal to min")));
  range = max_ - min_;
  min = min_;
  // pct is the amount of value in one percent and pxPerPercent the pixels in one percent. With
  // _maxPercent at 100, a range of 0 to 200 on a 50 pixel side gives 2 and 0.5.
  pct = range / _maxPercent;
  max = max_;
  pxPerPercent = (_fillHorizontal ? barWidth : barHeight) / static_cast<double>(_maxPercent);
  // The present value is moved into the new limits; passing it to set_value redraws the bar and
  // runs the callback if it lands on a limit.
  double next = value;
  if (std::isnan(next)) {
    next = min;
  } else {
    if (next > max) next = max;
    if (next < min) next = min;
  }
  set_value(next);
}

// Returns the argument as given, while the member holds the clamped number. The callbacks run on
// each call that finds value at a limit, not only on the change that reached it.
double BkBar::set_value(double v) {
  value = std::isnan(v) ? min : v;  // a NaN would poison every later comparison
  if (value > max) value = max;
  if (value < min) value = min;
  if (value == min && emptyCallback) emptyCallback();
  if (value == max && filledCallback) filledCallback();
  // Checked after the callbacks, so an emptyCallback that raises value again keeps the bar alive.
  if (value == min && killOnEmpty) kill();
  // The empty picture must come first: in blit mode it paints over the old fill, which is how the
  // fill can get shorter.
  updateEmptyBar();
  updateFilledBar();
  return v;
}

double BkBar::get_percent() const {
  if (value > max) return _maxPercent;
  // Rounded down to whole percents: 2 on a range of 0 to 3 gives 66 when _maxPercent is 100.
  return std::floor((value - min) / range * _maxPercent);
}

double BkBar::set_percent(double p) {
  // A percentage outside 0 to _maxPercent, or NaN, is ignored and not clamped; the argument is
  // returned either way.
  if (p >= 0 && p <= _maxPercent) set_value(min + p * pct);
  return p;
}

int32_t BkBar::set_numDivisions(int32_t v) {
  // updateFilledBar divides by this number, so zero and negative counts become 100. The caller
  // still gets back what it passed.
  numDivisions = v > 0 ? v : 100;
  updateFilledBar();
  return v;
}

// Keeps _fillHorizontal in step with the direction, as the size calculations read that flag.
// Nothing is redrawn here; updateBar shows the change.
BkBarFillDirection BkBar::set_fillDirection(BkBarFillDirection direction) {
  fillDirection = direction;
  _fillHorizontal = horizontal(direction);
  return direction;
}

// ---------------------------------------------------------------- drawing the fill

void BkBar::updateBar() {
  updateEmptyBar();
  updateFilledBar();
}

void BkBar::updateEmptyBar() {
  // In tile mode the sprite's own frame is the empty picture, so there is nothing to copy.
  if (!BkG::renderBlit || !_emptyBar || !graphic || !graphic->bitmap) return;
  graphic->bitmap->copyPixels(*_emptyBar, _emptyBarRect, _zeroOffset);
  dirty = true;
}

void BkBar::updateFilledBar() {
  // Finds the filled length in whole divisions. A bar 100 wide with 10 divisions, a range of 0 to
  // 100 and value 37 has a step of 10; 3.7 steps are cut to 3, so 30 pixels are filled.
  const double fraction = range != 0 ? (value - min) / range : 0;
  const double percentage = _maxPercent * fraction;
  const double length = _fillHorizontal ? barWidth : barHeight;
  const double step = length / numDivisions;
  const double steps = std::trunc(length * fraction / step);
  // A step may be a fraction of a pixel, so the product is rounded to a whole pixel.
  const double filled = std::floor(steps * step + 0.5);
  // r is the part taken from the filled picture and p the place on the bar where it goes. Across
  // the fill axis r keeps the full size of the bar.
  display::Rectangle& r = _filledBarRect;
  display::Point& p = _filledBarPoint;
  r.width = barWidth;
  r.height = barHeight;
  if (_fillHorizontal) {
    r.width = filled;
  } else {
    r.height = filled;
  }
  if (percentage > 0) {
    switch (fillDirection) {
      case BkBarFillDirection::LEFT_TO_RIGHT:
      case BkBarFillDirection::TOP_TO_BOTTOM: break;
      // The part is taken from the spot where it lands, so the picture stays still as the fill
      // grows: 30 of 100 pixels start at x = 70.
      case BkBarFillDirection::RIGHT_TO_LEFT: r.x = p.x = barWidth - r.width; break;
      case BkBarFillDirection::BOTTOM_TO_TOP: r.y = p.y = barHeight - r.height; break;
      // Centred on the bar: 30 of 100 pixels start at 50 - 15 = 35.
      case BkBarFillDirection::HORIZONTAL_INSIDE_OUT: r.x = p.x = truncated(barWidth * 0.5 - r.width * 0.5); break;
      case BkBarFillDirection::VERTICAL_INSIDE_OUT: r.y = p.y = truncated(barHeight * 0.5 - r.height * 0.5); break;
      case BkBarFillDirection::HORIZONTAL_OUTSIDE_IN:
        // The drawn part is the rest, which narrows toward the middle as value rises: 30 filled
        // out of 100 leaves 70 pixels placed at x = 15.
        r.width = truncated(length - filled);
        p.x = truncated((barWidth - r.width) * 0.5);
        break;
      case BkBarFillDirection::VERTICAL_OUTSIDE_IN:
        r.height = truncated(length - filled);
        p.y = truncated((barHeight - r.height) * 0.5);
        break;
    }
  }
  if (BkG::renderBlit) {
    if (percentage > 0 && _filledBar && graphic && graphic->bitmap) {
      graphic->bitmap->copyPixels(*_filledBar, r, p, nullptr, std::nullopt, true);
    }
    dirty = true;
    return;
  }
  if (percentage > 0 && frontFrames && _filledBkRect) {
    // Rounded, so the clip runs along whole pixels.
    _filledBkRect->set(roundHalfUp(r.x), roundHalfUp(r.y), roundHalfUp(r.width), roundHalfUp(r.height));
    // Below one percent the clipped frame stays as it was; get_percent rounds down to 0 there, so
    // draw doesn't show it.
    if (truncated(percentage) >= 1) {
      // The clip is cut from the whole frame and not from the last clip, otherwise the fill could
      // shrink but not grow back.
      if (rt::Ref<BkFrame> whole = frontFrames->get_frame()) _frontFrame = whole->clipTo(_filledBkRect, _frontFrame);
    }
  }
}

// Takes value and position from the parent before the sprite's own update, so that step already
// works with the new position.
void BkBar::update(double elapsed) {
  if (parent) {
    const std::optional<double> field = readParentField();
    // Value is set only when the field differs from it. A missing field goes to set_value on each
    // update, and so does one outside min to max, because the clamped value never equals it.
    if (!field || *field != value) updateValueFromParent();
    if (!fixedPosition && positionOffset) {
      // The parent can be an object of another kind, so its position is read by name.
      const double px = rt::Reflect::getProperty(rt::Dynamic(parent), "x").toFloat();
      const double py = rt::Reflect::getProperty(rt::Dynamic(parent), "y").toFloat();
      set_x(px + positionOffset->x());
      set_y(py + positionOffset->y());
    }
  }
  BkSprite::update(elapsed);
}

void BkBar::draw() {
  BkSprite::draw();
  if (!BkG::renderTile) return;
  // Needs at least one whole percent, since get_percent rounds down: at 0.5 percent only the empty
  // picture shows.
  if (alpha == 0 || !(get_percent() > 0) || !_frontFrame || _frontFrame->type == BkFrame::EMPTY) return;
  if (!drawOnCameras || !_frame) return;
  // The filled part goes through the very path the empty picture took: the
  // same on-screen test, position, matrix and colour, with the clipped frame.
  std::swap(_frame, _frontFrame);
  drawOnCameras(*this);
  // Swapped back so that the sprite holds the empty picture for the next draw and updateFilledBar
  // clips into the right frame.
  std::swap(_frame, _frontFrame);
}

// In tile mode the call changes nothing and hands the argument back; in blit mode the sprite takes
// the new pixels.
const rt::Ref<display::BitmapData>& BkBar::set_pixels(const rt::Ref<display::BitmapData>& pixels) {
  if (BkG::renderTile) return pixels;
  return BkSprite::set_pixels(pixels);
}

// ---------------------------------------------------------------- pictures

std::string BkBar::colorKey(bool filled, int32_t width, int32_t height, uint32_t color, bool showBorder,
                            uint32_t border) {
  // The key names all that shapes the picture, so equal keys mean equal pictures. A bordered empty
  // bar reads "empty: 100x10:0xFF005100,border: 0xFFFFFFFF".
  std::string key = std::string(filled ? "filled: " : "empty: ") + std::to_string(width) + "x" +
                    std::to_string(height) + ":" + hex(color);
  if (showBorder) key += ",border: " + hex(border);
  return key;
}

std::string BkBar::gradientKey(int32_t width, int32_t height, const std::vector<uint32_t>& colors, int32_t chunkSize,
                               int32_t rotation, bool showBorder, uint32_t border) {
  // Carries no word for empty or filled, so the same gradient used for either part shares one
  // cached picture.
  std::string key = "Gradient:" + std::to_string(width) + "x" + std::to_string(height) + ",colors:[";
  for (uint32_t c : colors) key += hex(c) + ",";
  key += "],chunkSize: " + std::to_string(chunkSize) + ",rotation: " + std::to_string(rotation);
  if (showBorder) key += ",border: " + hex(border);
  return key;
}

// The border comes from painting the whole bitmap in its colour and then the inside over it: a
// 100x10 bar gets a 98x8 inside at (1,1), which leaves one pixel on each side.
rt::Ref<display::BitmapData> BkBar::coloredBitmap(uint32_t color, bool showBorder, uint32_t border) const {
  auto bitmap = rt::make<display::BitmapData>(barWidth, barHeight, true, showBorder ? border : color);
  if (showBorder) bitmap->fillRect(display::Rectangle(1, 1, barWidth - 2, barHeight - 2), color);
  return bitmap;
}

rt::Ref<display::BitmapData> BkBar::gradientBitmap(const std::vector<uint32_t>& colors, int32_t chunkSize,
                                                   int32_t rotation, bool showBorder, uint32_t border) const {
  // A chunk below 1 becomes 1 before the cast, since a negative number would turn into a huge
  // unsigned one; the sizes below are held at 0 for the same reason.
  const auto chunk = static_cast<uint32_t>(std::max(chunkSize, 1));
  if (!showBorder) {
    return BkGradient::createGradientBitmapData(static_cast<uint32_t>(std::max(barWidth, 0)),
                                                static_cast<uint32_t>(std::max(barHeight, 0)), colors, chunk,
                                                rotation);
  }
  auto bitmap = rt::make<display::BitmapData>(barWidth, barHeight, true, border);
  // The gradient covers the inside only, offset by one pixel, so the border colour stays visible
  // around it.
  BkGradient::overlayGradientOnBitmapData(bitmap, barWidth - 2, barHeight - 2, colors, 1, 1, chunk, rotation);
  return bitmap;
}

// Calls make only when the key isn't in the cache, then stores the result under that key for other
// bars to use.
rt::Ref<BkGraphic> BkBar::cachedPicture(const std::string& key,
                                        const std::function<rt::Ref<display::BitmapData>()>& make) {
  if (rt::Ref<BkGraphic> cached = BkG::bitmap->get(key)) return cached;
  return BkG::bitmap->add(make(), false, key);
}

// Hands the new empty picture to the active renderer. In tile mode it becomes the sprite's frames
// through the cache, and bitmap may be null if the key is cached; in blit mode the bar keeps the
// bitmap itself and the key has no use.
void BkBar::useEmptyPicture(const rt::Ref<display::BitmapData>& bitmap, const std::string& key) {
  if (BkG::renderTile) {
    rt::Ref<BkGraphic> cached = cachedPicture(key, [&] { return bitmap; });
    if (cached) set_frames(cached->get_imageFrame());
    return;
  }
  _emptyBar = bitmap;
  _emptyBarRect.setTo(0, 0, barWidth, barHeight);
  updateEmptyBar();
}

void BkBar::useFilledPicture(const rt::Ref<display::BitmapData>& bitmap, const std::string& key) {
  if (BkG::renderTile) {
    rt::Ref<BkGraphic> cached = cachedPicture(key, [&] { return bitmap; });
    if (cached) set_frontFrames(cached->get_imageFrame());
    return;
  }
  _filledBar = bitmap;
  // Starts from the full size; updateFilledBar then cuts the rectangle down to the present value.
  _filledBarRect.setTo(0, 0, barWidth, barHeight);
  updateFilledBar();
}

BkBar& BkBar::createFilledBar(uint32_t empty, uint32_t fill, bool showBorder, uint32_t border) {
  createColoredEmptyBar(empty, showBorder, border);
  return createColoredFilledBar(fill, showBorder, border);
}

BkBar& BkBar::createColoredEmptyBar(uint32_t empty, bool showBorder, uint32_t border) {
  const std::string key = colorKey(false, barWidth, barHeight, empty, showBorder, border);
  // In tile mode a cached picture is not made again.
  const bool cached = BkG::renderTile && BkG::bitmap->checkCache(key);
  // Null is passed only when the cache has the key, so cachedPicture returns the stored graphic
  // and never asks for the bitmap. In blit mode cached is false and each call paints a bitmap of
  // the bar's own.
  useEmptyPicture(cached ? nullptr : coloredBitmap(empty, showBorder, border), key);
  return *this;
}

BkBar& BkBar::createColoredFilledBar(uint32_t fill, bool showBorder, uint32_t border) {
  const std::string key = colorKey(true, barWidth, barHeight, fill, showBorder, border);
  const bool cached = BkG::renderTile && BkG::bitmap->checkCache(key);
  useFilledPicture(cached ? nullptr : coloredBitmap(fill, showBorder, border), key);
  return *this;
}

BkBar& BkBar::createGradientBar(const std::vector<uint32_t>& empty, const std::vector<uint32_t>& fill,
                                int32_t chunkSize, int32_t rotation, bool showBorder, uint32_t border) {
  createGradientEmptyBar(empty, chunkSize, rotation, showBorder, border);
  return createGradientFilledBar(fill, chunkSize, rotation, showBorder, border);
}

BkBar& BkBar::createGradientEmptyBar(const std::vector<uint32_t>& empty, int32_t chunkSize, int32_t rotation,
                                     bool showBorder, uint32_t border) {
  const std::string key = gradientKey(barWidth, barHeight, empty, chunkSize, rotation, showBorder, border);
  const bool cached = BkG::renderTile && BkG::bitmap->checkCache(key);
  useEmptyPicture(cached ? nullptr : gradientBitmap(empty, chunkSize, rotation, showBorder, border), key);
  return *this;
}

BkBar& BkBar::createGradientFilledBar(const std::vector<uint32_t>& fill, int32_t chunkSize, int32_t rotation,
                                      bool showBorder, uint32_t border) {
  const std::string key = gradientKey(barWidth, barHeight, fill, chunkSize, rotation, showBorder, border);
  const bool cached = BkG::renderTile && BkG::bitmap->checkCache(key);
  useFilledPicture(cached ? nullptr : gradientBitmap(fill, chunkSize, rotation, showBorder, border), key);
  return *this;
}

BkBar& BkBar::createImageBar(const BkGraphicAsset& empty, const BkGraphicAsset& fill, uint32_t emptyBackground,
                             uint32_t fillBackground) {
  // The empty image must come first: in blit mode it sets barWidth and barHeight, which the filled
  // image then uses.
  createImageEmptyBar(empty, emptyBackground);
  return createImageFilledBar(fill, fillBackground);
}

// An empty image can change the bar's size, and a canvas of the old size wouldn't match it, so a
// new one is made when there is none or its source size differs.
void BkBar::ensureBlitGraphic() {
  const bool fits = frame && truncated(frame->sourceSize->x()) == barWidth &&
                    truncated(frame->sourceSize->y()) == barHeight;
  if (!graphic || !fits) makeGraphic(barWidth, barHeight, 0x00000000, true);
}

BkBar& BkBar::createImageEmptyBar(const BkGraphicAsset& empty, uint32_t emptyBackground) {
  // No image given, or one that can't be loaded below, gives a plain bar in the background colour.
  if (empty.isNull()) return createColoredEmptyBar(emptyBackground);
  rt::Ref<BkGraphic> image = BkG::bitmap->add(empty, false);
  if (!image) return createColoredEmptyBar(emptyBackground);  // an image that cannot be loaded
  if (BkG::renderTile) {
    set_frames(image->get_imageFrame());
    return *this;
  }
  // A clone, because destroy disposes _emptyBar and would otherwise take the cached image's pixels
  // with it.
  _emptyBar = image->bitmap->clone();
  // In blit mode the bar takes on the size of the empty image; tile mode returned above with
  // barWidth and barHeight unchanged.
  barWidth = _emptyBar->width();
  barHeight = _emptyBar->height();
  _emptyBarRect.setTo(0, 0, barWidth, barHeight);
  ensureBlitGraphic();
  updateEmptyBar();
  return *this;
}

BkBar& BkBar::createImageFilledBar(const BkGraphicAsset& fill, uint32_t fillBackground) {
  if (fill.isNull()) return createColoredFilledBar(fillBackground);
  rt::Ref<BkGraphic> image = BkG::bitmap->add(fill, false);
  if (!image) return createColoredFilledBar(fillBackground);
  if (BkG::renderTile) {
    set_frontFrames(image->get_imageFrame());
    return *this;
  }
  // Cloned for the same reason as the empty image. The bar's size doesn't follow the filled image.
  _filledBar = image->bitmap->clone();
  _filledBarRect.setTo(0, 0, barWidth, barHeight);
  ensureBlitGraphic();
  // Worked out again because an empty image may have changed the bar's size since setRange.
  pxPerPercent = (_fillHorizontal ? barWidth : barHeight) / static_cast<double>(_maxPercent);
  updateFilledBar();
  return *this;
}

// ---------------------------------------------------------------- frame properties

rt::Ref<BkImageFrame> BkBar::get_frontFrames() const { return BkG::renderTile ? frontFrames : nullptr; }

// The bar holds one use of the filled picture's graphic, as a sprite does of
// its own, so the cache never frees it under the bar.
const rt::Ref<BkImageFrame>& BkBar::set_frontFrames(const rt::Ref<BkImageFrame>& value) {
  // Null comes this way in both modes, which lets destroy release the picture; only blit mode with
  // real frames goes on to paint a bitmap.
  if (BkG::renderTile || !value) {
    rt::Ref<BkImageFrame> old = frontFrames;
    frontFrames = value;
    // The new graphic gains its use before the old one loses its own, so setting the same frames
    // again never lets the count touch zero.
    if (value && value->parent) value->parent->set_useCount(value->parent->get_useCount() + 1);
    if (old && old->parent) old->parent->set_useCount(old->parent->get_useCount() - 1);
    rt::Ref<BkFrame> whole = value ? value->get_frame() : nullptr;
    // The bar works on a copy, because updateFilledBar writes its clip into _frontFrame and the
    // shared whole frame must stay uncut.
    _frontFrame = whole ? whole->copyTo(_frontFrame) : nullptr;
    if (value) updateFilledBar();
    return value;
  }
  // Blit mode draws from bitmaps, so the frame is painted into one and treated as a filled image;
  // if that yields nothing, the fill becomes plain green.
  rt::Ref<BkFrame> whole = value->get_frame();
  rt::Ref<display::BitmapData> painted = whole ? whole->paint() : nullptr;
  if (painted) {
    createImageFilledBar(painted);
  } else {
    createColoredFilledBar(0xFF00FF00);
  }
  return value;
}

rt::Ref<BkImageFrame> BkBar::get_backFrames() const {
  if (!BkG::renderTile) return nullptr;
  // Null as well when the sprite's frames are of another kind than BkImageFrame.
  return rt::dynamicCast<BkImageFrame>(frames);
}

const rt::Ref<BkImageFrame>& BkBar::set_backFrames(const rt::Ref<BkImageFrame>& value) {
  if (BkG::renderTile) {
    set_frames(value);
    return value;
  }
  // Null in blit mode gives a plain black empty bar, while set_frontFrames takes null as a
  // release.
  rt::Ref<BkFrame> whole = value ? value->get_frame() : nullptr;
  rt::Ref<display::BitmapData> painted = whole ? whole->paint() : nullptr;
  if (painted) {
    createImageEmptyBar(painted);
  } else {
    createColoredEmptyBar(0xFF000000);
  }
  return value;
}

}  // namespace brindlekit

// ---------------------------------------------------------------- reflection

#include "brindlekit/graphics/GraphicReflectionArgs.h"
#include "brindlekit/math/DisplayValueMembers.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

namespace brindlekit {

namespace {

// A missing argument reads as null, and barArgOr turns null into the fallback, so leaving an
// argument out and passing null mean the same.
rt::Dynamic barArg(rt::Args a, size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); }
template <class T>
T barArgOr(rt::Args a, size_t i, T fallback) {
  const rt::Dynamic value = barArg(a, i);
  return value.isNull() ? fallback : rt::fromDynamic<T>(value);
}

}  // namespace

void BkBar::registerClass() {
  // Makes a second call harmless. The base class is registered next, before the builder below
  // names it as the parent.
  if (rt::ClassRegistry::instance().classOf<BkBar>() != nullptr) return;
  BkSprite::registerClass();
  // Binds each direction's name to a number. set_fillDirection returns the enum value cast to an
  // integer, so these numbers must agree with the enum's own.
  rt::ClassRegistry::instance()
      .addEnum("brindlekit.ui.BkBarFillDirection")
      .value("LEFT_TO_RIGHT", rt::Dynamic(0))
      .value("RIGHT_TO_LEFT", rt::Dynamic(1))
      .value("TOP_TO_BOTTOM", rt::Dynamic(2))
      .value("BOTTOM_TO_TOP", rt::Dynamic(3))
      .value("HORIZONTAL_INSIDE_OUT", rt::Dynamic(4))
      .value("HORIZONTAL_OUTSIDE_IN", rt::Dynamic(5))
      .value("VERTICAL_INSIDE_OUT", rt::Dynamic(6))
      .value("VERTICAL_OUTSIDE_IN", rt::Dynamic(7));
  using B = BkBar;
  // Members given as field are written directly, while property and accessor go through the
  // setter: writing value by name clamps and redraws, writing min or max changes just that number.
  rt::ClassBuilder<B, BkSprite>("brindlekit.ui.BkBar")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // A null direction stays unset, so that construct chooses left to right. The other
        // arguments fall back to a 100x10 bar with a range of 0 to 100 and no border.
        const rt::Dynamic direction = barArg(a, 2);
        return rt::make<B>(barArgOr<double>(a, 0, 0), barArgOr<double>(a, 1, 0),
                           direction.isNull() ? std::nullopt
                                              : std::optional(rt::fromDynamic<BkBarFillDirection>(direction)),
                           barArgOr<int32_t>(a, 3, 100), barArgOr<int32_t>(a, 4, 10),
                           rt::fromDynamic<rt::Ref<rt::Object>>(barArg(a, 5)), barArgOr<std::string>(a, 6, ""),
                           barArgOr<double>(a, 7, 0), barArgOr<double>(a, 8, 100), barArgOr<bool>(a, 9, false));
      })
      .field<&B::fixedPosition>("fixedPosition")
      .field<&B::pxPerPercent>("pxPerPercent")
      .field<&B::positionOffset>("positionOffset")
      .field<&B::killOnEmpty>("killOnEmpty")
      .property<&B::value, &B::set_value>("value")
      .field<&B::min>("min")
      .field<&B::max>("max")
      .field<&B::range>("range")
      .field<&B::pct>("pct")
      .property<&B::numDivisions, &B::set_numDivisions>("numDivisions")
      .field<&B::emptyCallback>("emptyCallback")
      .field<&B::filledCallback>("filledCallback")
      .field<&B::parent>("parent")
      .field<&B::parentVariable>("parentVariable")
      .field<&B::barWidth>("barWidth")
      .field<&B::barHeight>("barHeight")
      .property<&B::fillDirection, &B::set_fillDirection>("fillDirection")
      .accessor<&B::get_percent, &B::set_percent>("percent")
      .accessor<&B::get_frontFrames, &B::set_frontFrames>("frontFrames")
      .accessor<&B::get_backFrames, &B::set_backFrames>("backFrames")
      .method("setRange",
              [](B& b, rt::Args a) {
                // Left out, both limits are 0, which setRange refuses with its error.
                b.setRange(barArgOr<double>(a, 0, 0), barArgOr<double>(a, 1, 0));
                return rt::Dynamic();
              })
      .method("setParent",
              [](B& b, rt::Args a) {
                b.setParent(rt::fromDynamic<rt::Ref<rt::Object>>(barArg(a, 0)), barArgOr<std::string>(a, 1, ""),
                            barArgOr<bool>(a, 2, false), barArgOr<int32_t>(a, 3, 0), barArgOr<int32_t>(a, 4, 0));
                return rt::Dynamic();
              })
      .method("trackParent",
              [](B& b, rt::Args a) {
                b.trackParent(barArgOr<int32_t>(a, 0, 0), barArgOr<int32_t>(a, 1, 0));
                return rt::Dynamic();
              })
      .method("stopTrackingParent",
              [](B& b, rt::Args a) {
                b.stopTrackingParent(barArgOr<int32_t>(a, 0, 0), barArgOr<int32_t>(a, 1, 0));
                return rt::Dynamic();
              })
      .method("createFilledBar",
              [](B& b, rt::Args a) {
                b.createFilledBar(barArgOr<uint32_t>(a, 0, 0), barArgOr<uint32_t>(a, 1, 0), barArgOr<bool>(a, 2, false),
                                  barArgOr<uint32_t>(a, 3, 0xFFFFFFFF));
                // Returns the bar itself, so calls by name can be chained as the C++ ones are.
                return rt::Dynamic(rt::refOf(&b));
              })
      .method("createGradientBar",
              [](B& b, rt::Args a) {
                b.createGradientBar(rt::fromDynamic<std::vector<uint32_t>>(barArg(a, 0)),
                                    rt::fromDynamic<std::vector<uint32_t>>(barArg(a, 1)), barArgOr<int32_t>(a, 2, 1),
                                    barArgOr<int32_t>(a, 3, 180), barArgOr<bool>(a, 4, false),
                                    barArgOr<uint32_t>(a, 5, 0xFFFFFFFF));
                return rt::Dynamic(rt::refOf(&b));
              })
      .method("updateBar", [](B& b, rt::Args) { b.updateBar(); return rt::Dynamic(); })
      .field<&B::_fillHorizontal>("_fillHorizontal")
      .field<&B::_filledBkRect>("_filledBkRect")
      .field<&B::_maxPercent>("_maxPercent")
      // The pictures the bar is drawn from are made to its size by the
      // create* operations, so they are read-only by name.
      .readOnlyField<&B::_frontFrame>("_frontFrame")
      .readOnlyField<&B::_emptyBar>("_emptyBar")
      .readOnlyField<&B::_filledBar>("_filledBar")
      .accessor("_emptyBarRect", &reflection_args::readDisplayValue<&B::_emptyBarRect>,
                &reflection_args::writeDisplayValue<&B::_emptyBarRect>)
      .accessor("_zeroOffset", &reflection_args::readDisplayValue<&B::_zeroOffset>,
                &reflection_args::writeDisplayValue<&B::_zeroOffset>)
      .accessor("_filledBarRect", &reflection_args::readDisplayValue<&B::_filledBarRect>,
                &reflection_args::writeDisplayValue<&B::_filledBarRect>)
      .accessor("_filledBarPoint", &reflection_args::readDisplayValue<&B::_filledBarPoint>,
                &reflection_args::writeDisplayValue<&B::_filledBarPoint>)
      .method("setCallbacks", [](B& b, rt::Args a) {
        b.setCallbacks(rt::fromDynamic<B::Callback>(barArg(a, 0)), rt::fromDynamic<B::Callback>(barArg(a, 1)),
                       barArgOr<bool>(a, 2, false));
        return rt::Dynamic();
      })
      .method("createColoredEmptyBar", [](B& b, rt::Args a) {
        b.createColoredEmptyBar(barArgOr<uint32_t>(a, 0, 0), barArgOr<bool>(a, 1, false), barArgOr<uint32_t>(a, 2, 0xFFFFFFFF));
        return rt::Dynamic(rt::refOf(&b));
      })
      .method("createColoredFilledBar", [](B& b, rt::Args a) {
        b.createColoredFilledBar(barArgOr<uint32_t>(a, 0, 0), barArgOr<bool>(a, 1, false), barArgOr<uint32_t>(a, 2, 0xFFFFFFFF));
        return rt::Dynamic(rt::refOf(&b));
      })
      .method("createGradientEmptyBar", [](B& b, rt::Args a) {
        b.createGradientEmptyBar(rt::fromDynamic<std::vector<uint32_t>>(barArg(a, 0)), barArgOr<int32_t>(a, 1, 1),
                                 barArgOr<int32_t>(a, 2, 180), barArgOr<bool>(a, 3, false),
                                 barArgOr<uint32_t>(a, 4, 0xFFFFFFFF));
        return rt::Dynamic(rt::refOf(&b));
      })
      .method("createGradientFilledBar", [](B& b, rt::Args a) {
        b.createGradientFilledBar(rt::fromDynamic<std::vector<uint32_t>>(barArg(a, 0)), barArgOr<int32_t>(a, 1, 1),
                                  barArgOr<int32_t>(a, 2, 180), barArgOr<bool>(a, 3, false),
                                  barArgOr<uint32_t>(a, 4, 0xFFFFFFFF));
        return rt::Dynamic(rt::refOf(&b));
      })
      .method("createImageBar", [](B& b, rt::Args a) {
        // The two colours matter only for an image that is null or can't be loaded: opaque black
        // for the empty part, opaque green for the filled one.
        b.createImageBar(reflection_args::graphicSource(a, 0), reflection_args::graphicSource(a, 1),
                         barArgOr<uint32_t>(a, 2, 0xFF000000), barArgOr<uint32_t>(a, 3, 0xFF00FF00));
        return rt::Dynamic(rt::refOf(&b));
      })
      .method("createImageEmptyBar", [](B& b, rt::Args a) {
        b.createImageEmptyBar(reflection_args::graphicSource(a, 0), barArgOr<uint32_t>(a, 1, 0xFF000000));
        return rt::Dynamic(rt::refOf(&b));
      })
      .method("createImageFilledBar", [](B& b, rt::Args a) {
        b.createImageFilledBar(reflection_args::graphicSource(a, 0), barArgOr<uint32_t>(a, 1, 0xFF00FF00));
        return rt::Dynamic(rt::refOf(&b));
      })
      .method("updateValueFromParent", [](B& b, rt::Args) { b.updateValueFromParent(); return rt::Dynamic(); })
      .method("updateEmptyBar", [](B& b, rt::Args) { b.updateEmptyBar(); return rt::Dynamic(); })
      .method("updateFilledBar", [](B& b, rt::Args) { b.updateFilledBar(); return rt::Dynamic(); })
      .method<&B::get_value>("get_value")
      .method("get_percent", [](B& b, rt::Args) { return rt::Dynamic(b.get_percent()); })
      .method("set_percent", [](B& b, rt::Args a) { return rt::Dynamic(b.set_percent(barArgOr<double>(a, 0, 0))); })
      .method<&B::set_numDivisions>("set_numDivisions")
      .method("set_fillDirection", [](B& b, rt::Args a) {
        // Returned as a plain number, the form in which the directions were registered above.
        return rt::Dynamic(static_cast<int32_t>(b.set_fillDirection(rt::fromDynamic<BkBarFillDirection>(barArg(a, 0)))));
      })
      .method<&B::get_frontFrames>("get_frontFrames")
      .method<&B::set_frontFrames>("set_frontFrames")
      .method<&B::get_backFrames>("get_backFrames")
      .method<&B::set_backFrames>("set_backFrames")
      .method<&B::set_pixels>("set_pixels");
}

}  // namespace brindlekit
