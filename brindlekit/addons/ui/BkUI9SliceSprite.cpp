/*
 * Stretches a small picture to a chosen size by cutting it into nine sections at four slice lines,
 * keeping the corners at source size and stretching or tiling the rest. The constructor settles
 * the image and options, construct sets the first size, and resize reuses a finished canvas or
 * paints a new one. Painting runs from paintScale9, which works out the source rectangles, through
 * paintCompoundBitmap, which places them, to paintBitmapSection and bitmapFillRect, which cut and
 * fill. Static maps share cut sections between sprites, and a use count per arrangement decides
 * when its sections are dropped.
 */
#include "brindlekit/addons/ui/BkUI9SliceSprite.h"

#include <algorithm>

#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUITypedButton.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/util/BkStringUtil.h"
#include "brindlekit/util/LabelValuePair.h"
#include "display/geom/Matrix.h"
#include "display/geom/Point.h"
#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/Std.h"

namespace brindlekit {

// Rises by one for each section bitmap that is cut; a section found in the cache does not count.
int32_t BkUI9SliceSprite::bitmapsCreated = 0;
// When false, sections are neither looked up nor stored, so every paint cuts them afresh.
bool BkUI9SliceSprite::useSectionCache = true;
// Cut section bitmaps by sectionKey. The target size is not in the key, so paints of one image at
// different sizes share the same cuts. Null until the first cacheable section is painted.
std::map<std::string, BkUI9SliceSprite::Bitmap>* BkUI9SliceSprite::sectionCache = nullptr;
// One record per paint id: the keys of its nine sections and the number of uses held. Null until
// paintScale9 first runs, which is why the other methods test it.
std::map<std::string, BkUI9SliceSprite::UseRecord>* BkUI9SliceSprite::cacheCounter = nullptr;

namespace {

// The nine source rectangles of the paint under way, by section name; made
// once and reused by every paint.
BkUI9SliceSprite::SectionRects* staticRects = nullptr;

// A size kept to the width-to-height ratio (when there is one), each side at
// least one whole pixel.
void applyResize(double ratio, int32_t axis, double& w, double& h) {
  // With ratio 2 and a size of 100 by 100, RESIZE_RATIO_Y gives 100 by 50, and any other axis
  // value gives 200 by 100. The small tolerance keeps rounding noise from altering a size that
  // already fits.
  if (ratio > 0 && std::abs(w / h - ratio) > 0.0001) {
    if (axis == BkUISprite::RESIZE_RATIO_Y) {
      h = w / ratio;
    } else {
      w = h * ratio;
    }
  }
  // This comes after the ratio step because that step can shrink a side below one pixel: ratio 400
  // at width 100 gives height 0.25, raised here to 1.
  if (static_cast<int64_t>(w) < 1) w = 1;
  if (static_cast<int64_t>(h) < 1) h = 1;
}

// Drops the fraction towards zero. NaN and infinities become 0, since converting them to an
// integer is undefined in C++.
int32_t whole(double value) { return std::isfinite(value) ? static_cast<int32_t>(value) : 0; }

void truncate(BkRect& rect) {
  rect.x = whole(rect.x);
  rect.y = whole(rect.y);
  rect.width = whole(rect.width);
  rect.height = whole(rect.height);
}

std::string joined(const BkUI9SliceSprite::Slices& slices) {
  std::string text;
  for (size_t i = 0; i < slices.size(); ++i) text += std::string(i ? "," : "") + std::to_string(slices[i]);
  return text;
}

// For image "panel" and a 4 by 4 corner this gives "panel_0_0_4_4_". paintScale9 records keys made
// here and paintBitmapSection stores bitmaps under them, so both must use this function or
// purgeSections will miss the entries.
std::string sectionKey(const std::string& assetId, const BkRect& source) {
  return assetId + "_" + std::to_string(whole(source.x)) + "_" + std::to_string(whole(source.y)) + "_" +
         std::to_string(whole(source.width)) + "_" + std::to_string(whole(source.height)) + "_";
}

// Empty pieces are kept: "1,,3,4" yields four parts, and an empty text yields one empty part. The
// count check in getRectIntsFromString relies on this.
std::vector<std::string> splitOnCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
    parts.push_back(text.substr(start, comma - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

// This order serves the record keys and the shared rectangles; the painting order is the one in
// paintCompoundBitmap's placement table.
const std::vector<std::string>& BkUI9SliceSprite::sectionNames() {
  static const std::vector<std::string> names = {"top.left", "top",         "top.right", "left",        "middle",
                                                 "right",    "bottom.left", "bottom",    "bottom.right"};
  return names;
}

BkUI9SliceSprite::BkUI9SliceSprite(double x, double y, BkGraphicAsset graphic, display::Rectangle rect,
                                   Slices slices, int32_t tile, bool smooth, std::string id, double ratio,
                                   rt::Ref<BkPoint> resizePoint, int32_t ratioAxis, bool lateInit, uint32_t color)
    : BkUISprite(x, y), _slice9(std::move(slices)), _tile(tile), _smooth(smooth), initialRect_(rect),
      lateInit_(lateInit) {
  set_color(color);
  // The first source present wins: no graphic means the default image, then an asset key, then a
  // bare bitmap, then a graphic object. The last two also fill _raw_pixels, which sourceOf prefers
  // to a lookup by id.
  if (graphic.isNull()) {
    _asset_id = DEFAULT_IMAGE;
  } else if (graphic.assetKey) {
    _asset_id = *graphic.assetKey;
  } else if (graphic.bitmap) {
    _raw_pixels = graphic.bitmap;
    _asset_id = std::move(id);
  } else if (graphic.graphic) {
    // A graphic without a key leaves the id empty, which keeps its sections out of the section
    // cache.
    _asset_id = graphic.graphic->key.value_or(std::string());
    _raw_pixels = graphic.graphic->bitmap;
  }
  set_resize_ratio(ratio);
  resize_ratio_axis = ratioAxis;
  if (resizePoint) set_resize_point(resizePoint);
}

void BkUI9SliceSprite::construct() {
  BkUISprite::construct();
  // With late initialisation the size is set under the ratio rule, but this method does not call
  // resize, so it paints nothing itself.
  if (lateInit_) {
    double w = initialRect_.width;
    double h = initialRect_.height;
    applyResize(resize_ratio, resize_ratio_axis, w, h);
    set_width(w);
    set_height(h);
  } else {
    resize(initialRect_.width, initialRect_.height);
  }
}

// Names a finished canvas, for example "panel_4,4,7,7_100x50_0_true". Size, tiling and smoothing
// are part of it, so changing one of them makes resize look for a different canvas.
std::string BkUI9SliceSprite::canvasKey(int32_t width, int32_t height) const {
  return _asset_id + "_" + joined(_slice9) + "_" + std::to_string(width) + "x" + std::to_string(height) + "_" +
         std::to_string(_tile) + "_" + (_smooth ? "true" : "false");
}

void BkUI9SliceSprite::resize(double w, double h) {
  // whole turns NaN and infinity into 0, so such sizes, like zero and negative ones, end up as 1
  // here before the ratio is applied.
  if (!(whole(w) >= 1)) w = 1;
  if (!(whole(h) >= 1)) h = 1;
  // The old size must be read before the new graphic is loaded; the shift around resize_point at
  // the end needs the difference.
  const double oldWidth = get_width();
  const double oldHeight = get_height();
  applyResize(resize_ratio, resize_ratio_axis, w, h);
  const int32_t iw = whole(w);
  const int32_t ih = whole(h);
  // The default must be in place before the key is built, because the slices are part of it. On an
  // 11 by 11 picture these lines give 4 pixel corners around a 3 by 3 middle.
  if (_slice9.empty()) _slice9 = {4, 4, 7, 7};
  const std::string key = canvasKey(iw, ih);
  if (BkG::bitmap && BkG::bitmap->checkCache(key)) {
    loadFromScaledGraphic(key, false, iw, ih);
  } else {
    // The platform's canvas starts opaque white: only spots no section
    // covers keep that colour.
    auto canvas = rt::make<display::BitmapData>(iw, ih, true, 0xFFFFFFFFu);
    rt::Ref<BkRect> target = BkRect::get(0, 0, w, h);
    // Made before painting because paintCompoundBitmap truncates the rectangle in place. At width
    // 100.5 an id built afterwards would be based on 100 and could differ from the one paintScale9
    // records.
    const std::string id = makePaintScale9Id(_asset_id, _slice9, *target);
    // Repainting under the same id (only tiling or smoothing changed) keeps
    // the use count as it is.
    const std::string oldId = paintScale9_id;
    const std::string painted = paintScale9(*canvas, _asset_id, &_slice9, *target, _tile, _smooth, _raw_pixels);
    if (id != oldId) {
      paintScale9_id = painted;
      if (cacheCounter) {
        auto record = cacheCounter->find(paintScale9_id);
        // paintScale9 creates the record but does not count a use; the sprite takes its use here
        // and gives it back in a later resize or in destroy.
        if (record != cacheCounter->end()) record->second.useCount += 1;
      }
      noLongerUsingCachedID(oldId);
    }
    target->put();
    canvas->markDirty();
    loadFromScaledGraphic(canvas, false, iw, ih, false, key);
  }
  // Shifts the sprite so that the chosen point stays put. If the width grows by 40 and the point's
  // x is 0.5, the sprite moves 20 to the left; 0 keeps the left edge and 1 the right edge.
  if (resize_point) {
    set_x(x - (get_width() - oldWidth) * resize_point->x());
    set_y(y - (get_height() - oldHeight) * resize_point->y());
  }
}

void BkUI9SliceSprite::destroy() {
  noLongerUsingCachedID(paintScale9_id);
  // Clearing the id stops a second destroy from giving back the same use twice, as an empty id
  // matches no record.
  paintScale9_id.clear();
  _raw_pixels = nullptr;
  BkUISprite::destroy();
}

void BkUI9SliceSprite::noLongerUsingCachedID(const std::string& id) {
  if (!cacheCounter) return;
  auto record = cacheCounter->find(id);
  if (record == cacheCounter->end()) return;
  record->second.useCount -= 1;
  if (record->second.useCount <= 0) purgeSections(id);
}

// Removes an arrangement whatever its use count; noLongerUsingCachedID is the caller that checks
// the count first.
void BkUI9SliceSprite::purgeSections(const std::string& id) {
  if (!cacheCounter) return;
  auto record = cacheCounter->find(id);
  if (record == cacheCounter->end()) return;
  if (sectionCache) {
    for (const std::string& key : record->second.subKeys) sectionCache->erase(key);
  }
  // The record goes last because the loop above reads its list of section keys.
  cacheCounter->erase(record);
}

// Needs exactly four parts: "4,4,7" gives no result, while a part that is not a number counts as
// 0.
std::optional<BkUI9SliceSprite::Slices> BkUI9SliceSprite::getRectIntsFromString(const std::string& text) {
  const std::vector<std::string> parts = splitOnCommas(text);
  if (parts.size() != 4) return std::nullopt;
  Slices values;
  for (const std::string& part : parts) values.push_back(rt::Std::parseInt(part).value_or(0));
  return values;
}

std::optional<display::Rectangle> BkUI9SliceSprite::getRectFromString(const std::string& text) {
  const std::optional<Slices> values = getRectIntsFromString(text);
  if (!values) return std::nullopt;
  // The last two numbers are a width and a height here, whereas paintScale9 reads the last two
  // slices as the positions of the right and lower lines.
  return display::Rectangle((*values)[0], (*values)[1], (*values)[2], (*values)[3]);
}

std::string BkUI9SliceSprite::makePaintScale9Id(const std::string& assetId, const Slices& slices, const BkRect& rect) {
  return assetId + "_" + joined(slices) + "_" +
         BkStringUtil::getDebugString({LabelValuePair::weak("x", rect.x), LabelValuePair::weak("y", rect.y),
                                       LabelValuePair::weak("w", rect.width), LabelValuePair::weak("h", rect.height)});
}

// May return null; paintScale9 answers that by throwing, paintBitmapSection by painting nothing.
BkUI9SliceSprite::Bitmap BkUI9SliceSprite::sourceOf(const std::string& assetId, const Bitmap& raw) {
  if (raw) return raw;
  return BkUITypedButton::getBmp(rt::Dynamic(assetId));
}

std::string BkUI9SliceSprite::paintScale9(display::BitmapData& target, const std::string& assetId,
                                          const Slices* slices, BkRect& rect, int32_t tile, bool smooth,
                                          const Bitmap& raw) {
  // Without slices nothing is painted, and the empty id returned matches no record.
  if (!slices) return "";
  const Bitmap source = sourceOf(assetId, raw);
  if (!source) throw rt::Error("BkUI9SliceSprite: no image \"" + assetId + "\"");
  const double W = source->width();
  const double H = source->height();
  // Slices missing from a short list are read as 0.
  auto at = [&](size_t i) { return i < slices->size() ? (*slices)[i] : 0; };
  // Slice lines lie within the picture: a line past its edge would make a
  // section (and the bitmap cut out for it) as large as the number says.
  const double x1 = std::clamp<double>(at(0), 0, W), y1 = std::clamp<double>(at(1), 0, H);
  const double x2 = std::clamp<double>(at(2), 0, W), y2 = std::clamp<double>(at(3), 0, H);
  // The rectangles are shared by all paints, so each paint overwrites the values of the one
  // before.
  if (!staticRects) {
    staticRects = new SectionRects();
    for (const std::string& name : sectionNames()) (*staticRects)[name] = BkRect::get();
  }
  SectionRects& r = *staticRects;
  // The slices are two vertical lines, x1 and x2, and two horizontal ones, y1 and y2. For an 11 by
  // 11 picture with 4,4,7,7 the top right section is (7, 0, 4, 4) and the middle is (4, 4, 3, 3).
  r["top.left"]->set(0, 0, x1, y1);
  r["top"]->set(x1, 0, x2 - x1, y1);
  r["top.right"]->set(x2, 0, W - x2, y1);
  r["left"]->set(0, y1, x1, y2 - y1);
  r["middle"]->set(x1, y1, x2 - x1, y2 - y1);
  r["right"]->set(x2, y1, W - x2, y2 - y1);
  r["bottom.left"]->set(0, y2, x1, H - y2);
  r["bottom"]->set(x1, y2, x2 - x1, H - y2);
  r["bottom.right"]->set(x2, y2, W - x2, H - y2);
  if (!cacheCounter) cacheCounter = new std::map<std::string, UseRecord>();
  const std::string id = makePaintScale9Id(assetId, *slices, rect);
  // An existing record is left alone, since replacing it would lose the uses already counted.
  if (!cacheCounter->count(id)) {
    UseRecord record;
    for (const std::string& name : sectionNames()) record.subKeys.push_back(sectionKey(assetId, *r[name]));
    (*cacheCounter)[id] = std::move(record);
  }
  paintCompoundBitmap(target, assetId, r, rect, tile, smooth, raw);
  return id;
}

void BkUI9SliceSprite::paintCompoundBitmap(display::BitmapData& target, const std::string& assetId,
                                           SectionRects& sections, BkRect& rect, int32_t tile, bool smooth,
                                           const Bitmap& raw) {
  // Whole-pixel target sizes let neighbouring sections meet exactly. The caller's rectangle is
  // changed.
  truncate(rect);
  const double Wt = rect.width;
  const double Ht = rect.height;
  const BkRect& TL = *sections["top.left"];
  const BkRect& T = *sections["top"];
  const BkRect& TR = *sections["top.right"];
  const BkRect& L = *sections["left"];
  const BkRect& R = *sections["right"];
  const BkRect& BL = *sections["bottom.left"];
  const BkRect& B = *sections["bottom"];
  const BkRect& BR = *sections["bottom.right"];
  struct Placement {
    const char* name;
    double x, y, width, height;
    int32_t tile;
  };
  // Corners keep their source size and are pinned to the target's corners; edges and middle take
  // what remains. With 4 pixel corners and a target 100 wide, the top strip starts at 4 and is 92
  // wide. At width 6 it would be -2 wide and is skipped, and the right corner, painted later,
  // overlaps the left. Edges keep just the tiling flag for the direction they stretch in.
  const Placement placements[] = {
      {"top.left", 0, 0, TL.width, TL.height, 0},
      {"top.right", Wt - TR.width, 0, TR.width, TR.height, 0},
      {"top", TL.width, 0, Wt - TL.width - TR.width, T.height, tile & TILE_H},
      {"bottom.left", 0, Ht - BL.height, BL.width, BL.height, 0},
      {"bottom.right", Wt - BR.width, Ht - BR.height, BR.width, BR.height, 0},
      {"bottom", BL.width, Ht - B.height, Wt - BL.width - BR.width, B.height, tile & TILE_H},
      {"left", 0, TL.height, L.width, Ht - TL.height - BL.height, tile & TILE_V},
      {"right", Wt - R.width, TR.height, R.width, Ht - TL.height - BL.height, tile & TILE_V},
      {"middle", L.width, T.height, Wt - L.width - R.width, Ht - T.height - B.height, tile},
  };
  rt::Ref<BkRect> destination = BkRect::get();
  for (const Placement& p : placements) {
    destination->set(p.x, p.y, p.width, p.height);
    paintBitmapSection(target, assetId, *sections[p.name], *destination, nullptr, p.tile, smooth, raw);
  }
  destination->put();
}

void BkUI9SliceSprite::paintBitmapSection(display::BitmapData& target, const std::string& assetId, BkRect& source,
                                          BkRect& destination, Bitmap sectionSource, int32_t tile, bool smooth,
                                          const Bitmap& raw) {
  if (!sectionSource) sectionSource = sourceOf(assetId, raw);
  if (!sectionSource) return;
  truncate(source);
  truncate(destination);
  // Sections of a bitmap given without an id cannot be told apart from
  // another such bitmap's, so they are not cached.
  const bool cacheable = useSectionCache && !assetId.empty();
  std::string key;
  Bitmap section;
  if (cacheable) {
    if (!sectionCache) sectionCache = new std::map<std::string, Bitmap>();
    key = sectionKey(assetId, source);
    auto found = sectionCache->find(key);
    if (found != sectionCache->end()) section = found->second;
  }
  if (!section) {
    // A width or height is negative when the slice lines cross, such as x1 at 7 and x2 at 4; it
    // becomes 0, and the check before filling skips the section.
    section = rt::make<display::BitmapData>(std::max(0, whole(source.width)), std::max(0, whole(source.height)), true,
                                            0x00FFFFFFu);
    section->copyPixels(*sectionSource, display::Rectangle(source.x, source.y, source.width, source.height),
                        display::Point(0, 0));
    if (cacheable) (*sectionCache)[key] = section;
    bitmapsCreated += 1;
  }
  // bitmapFillRect divides by the section's size and steps its tiling loops by it, so an empty
  // section must not get there.
  if (destination.width > 0 && destination.height > 0 && section->width() > 0 && section->height() > 0) {
    bitmapFillRect(target, display::Rectangle(destination.x, destination.y, destination.width, destination.height),
                   *section, tile, smooth);
  }
}

void BkUI9SliceSprite::bitmapFillRect(display::BitmapData& target, const display::Rectangle& rect,
                                      const display::BitmapData& fill, int32_t tile, bool smooth) {
  const int32_t width = whole(rect.width);
  const int32_t height = whole(rect.height);
  display::BitmapData temp(width, height, true, 0u);
  display::Matrix matrix;
  display::Rectangle tileRect(0, 0, fill.width(), fill.height());
  // A direction that is not tiled is scaled to fill the rectangle: a 3 pixel strip going to 92 is
  // scaled by 92/3. A tiled direction keeps the source size, and tileRect marks the piece to
  // repeat.
  if ((tile & TILE_H) == 0) {
    matrix.scale(rect.width / fill.width(), 1);
    tileRect.width = rect.width;
  }
  if ((tile & TILE_V) == 0) {
    matrix.scale(1, rect.height / fill.height());
    tileRect.height = rect.height;
  }
  // At equal size a plain copy gives the exact pixels, with no scaling or smoothing.
  if (rect.width == fill.width() && rect.height == fill.height()) {
    temp.copyPixels(fill, fill.rect(), display::Point(0, 0));
  } else {
    temp.draw(fill, matrix, std::nullopt, std::nullopt, std::nullopt, smooth);
  }
  if (tile != 0) {
    if (tile & TILE_H) {
      display::Point point(0, 0);
      // The first tile is already at 0, so copies start one tile along. A 4 pixel tile in a width
      // of 10 is copied to 4, 8 and 12; the last lies outside the bitmap and ends the loop.
      while (rect.width > point.x) {
        point.x += tileRect.width;
        temp.copyPixels(temp, tileRect, point);
      }
    }
    if (tile & TILE_V) {
      display::Point point(0, 0);
      // The row above is already filled across, so widening the piece to the full width lets each
      // copy repeat a whole row downwards.
      tileRect.width = temp.width();
      while (rect.height > point.y) {
        point.y += tileRect.height;
        temp.copyPixels(temp, tileRect, point);
      }
    }
  }
  target.copyPixels(temp, temp.rect(), display::Point(rect.x, rect.y));
}

// Paints one bitmap without a sprite. The empty id passed on keeps its sections out of the cache,
// so they are cut anew on every call. Sizes below 1 become 1, and empty slices get the same
// default as in resize.
BkUI9SliceSprite::Bitmap BkUI9SliceSprite::paintBitmap(const Bitmap& source, int32_t width, int32_t height,
                                                       const Slices& slices, int32_t tile, bool smooth) {
  auto canvas = rt::make<display::BitmapData>(std::max(width, 1), std::max(height, 1), true, 0xFFFFFFFFu);
  rt::Ref<BkRect> rect = BkRect::get(0, 0, canvas->width(), canvas->height());
  const Slices& used = slices.empty() ? Slices{4, 4, 7, 7} : slices;
  const std::string id = paintScale9(*canvas, "", &used, *rect, tile, smooth, source);
  // Nothing holds a use of this arrangement: its record goes at once.
  purgeSections(id);
  rect->put();
  canvas->markDirty();
  return canvas;
}

// Null before the first paint. Afterwards the same map is returned each time, and its rectangles
// change with the next paint, so copy any values that must last.
const BkUI9SliceSprite::SectionRects* BkUI9SliceSprite::paintRects() { return staticRects; }

}  // namespace brindlekit
