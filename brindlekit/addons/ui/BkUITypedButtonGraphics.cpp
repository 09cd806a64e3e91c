// The toolkit button's frame graphics: strips of equal frames stacked top to
// bottom (up, over, down, then the same three toggled), built from nine-slice
// or multi-frame images and shared through the graphics cache.
#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/addons/ui/BkUI9SliceSprite.h"
#include "brindlekit/addons/ui/BkUITypedButton.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

using Bitmap = BkUITypedButton::Bitmap;

// Appends "[a,b,…]" to `text`: the keys are written for every button made.
void appendListText(std::string& text, const std::vector<int32_t>& list) {
  text += '[';
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(list[i]);
  }
  text += ']';
}

std::string listText(const std::vector<int32_t>& list) {
  std::string text;
  appendListText(text, list);
  return text;
}

bool isEmptyString(const rt::Dynamic& asset) { return asset.isString() && asset.asString().empty(); }

bool cached(const std::string& key) { return BkG::bitmap && BkG::bitmap->checkCache(key); }

void cacheUnique(const Bitmap& bitmap, const std::string& key) {
  if (BkG::bitmap) BkG::bitmap->add(bitmap, true, key);
}

// Sizes below 1 are raised to 1, so a zero or negative size still gives a bitmap. The fill 0 has
// no alpha and shows as fully transparent.
Bitmap clearBitmap(int32_t width, int32_t height) {
  return rt::make<display::BitmapData>(std::max(width, 1), std::max(height, 1), true, 0u);
}

// The ratio correction of a size: the derived side is divided by the ratio.
void applyRatio(double ratio, int32_t axis, double& width, double& height) {
  // The default ratio -1 means free proportions and skips this. With axis 1, ratio 4 and a size of
  // 80 x 30, 80 / 30 is about 2.67, so the height becomes 80 / 4 = 20. Differences up to 0.0001
  // count as equal, so rounding does not change a size that already fits.
  if (ratio > 0 && std::abs(width / height - ratio) > 0.0001) {
    if (axis == 1) {
      height = width * (1 / ratio);
    } else {
      width = height * (1 / ratio);
    }
  }
}

}  // namespace

std::string BkUITypedButton::textOf(const Assets& assets) {
  std::string text = "[";
  for (size_t i = 0; i < assets.size(); ++i) {
    if (i) text += ',';
    text += assets[i].toString();
  }
  text += ']';
  return text;
}

std::string BkUITypedButton::textOf(const Slices* slices) {
  if (!slices) return "null";
  std::string text = "[";
  for (size_t i = 0; i < slices->size(); ++i) {
    if (i) text += ',';
    appendListText(text, (*slices)[i]);
  }
  text += ']';
  return text;
}

std::string BkUITypedButton::textOf(const std::vector<int32_t>* list) { return list ? listText(*list) : "null"; }

Bitmap BkUITypedButton::getBmp(const rt::Dynamic& asset) { return U::getBmp(asset); }

// Sets the table that tells assembleAndLoad which picture slot each state shows. It reads
// has_toggle for the number of states, so the caller sets has_toggle first.
void BkUITypedButton::frameIndicesFrom(const std::vector<int32_t>* given) {
  const size_t count = has_toggle ? 6 : 3;
  std::vector<int32_t> indices;
  if (given) {
    indices = *given;
    while (indices.size() < count) indices.push_back(static_cast<int32_t>(indices.size()) - 1);
    // Six slots, 0 to 5, are the most a button can have: a given 7 becomes 5 and -1 becomes 0. A
    // plain button has only slots 0 to 2, and assembleAndLoad treats a higher index as a missing
    // picture.
    for (int32_t& index : indices) index = std::clamp(index, 0, 5);
  } else {
    for (size_t i = 0; i < count; ++i) indices.push_back(static_cast<int32_t>(i));
  }
  _frame_indeces = std::move(indices);
}

// Stores its arguments on the button, settles the size, then builds a cache key from the assets,
// slices, source size, final size and frame indices. A strip already cached under that key is
// loaded at once. Otherwise each state's picture goes into a slot (0 to 2, toggled 3 to 5) and
// assembleAndLoad stacks, caches and loads them.
void BkUITypedButton::loadGraphicSlice9(const Assets* assets, int32_t width, int32_t height, const Slices* slices,
                                        int32_t tileMode, double ratio, bool toggle, int32_t srcWidth,
                                        int32_t srcHeight, const std::vector<int32_t>* frameIndices) {
  // Zero means not given and keeps the size from an earlier call.
  if (srcWidth != 0) _src_w = srcWidth;
  if (srcHeight != 0) _src_h = srcHeight;
  resize_ratio = ratio;
  tile = tileMode;
  has_toggle = toggle;
  _slice9_assets = assets ? std::optional<Assets>(*assets) : std::nullopt;
  _slice9_arrays = slices ? std::optional<Slices>(*slices) : std::nullopt;
  frameIndicesFrom(frameIndices);
  double w = width == 0 ? 80 : width;
  double h = height == 0 ? 20 : height;
  applyRatio(resize_ratio, resize_ratio_axis, w, h);
  // Negative, NaN and absurd sizes end at the smallest or largest picture.
  auto W = static_cast<int32_t>(std::isfinite(w) ? std::clamp(w, 1.0, 8192.0) : 80);
  auto H = static_cast<int32_t>(std::isfinite(h) ? std::clamp(h, 1.0, 8192.0) : 20);

  Assets list = assets ? *assets : Assets();
  std::optional<Slices> sliceList = slices ? std::optional<Slices>(*slices) : std::nullopt;
  if (!assets) {
    const std::string& defaultImage = toggle ? BkUIAssets::IMG_BUTTON_TOGGLE : BkUIAssets::IMG_BUTTON;
    list = {rt::Dynamic(defaultImage)};
    sliceList = Slices{BkUIAssets::sliceOf(BkUIAssets::SLICE9_BUTTON)};
    if (Bitmap image = getBmp(list[0])) {
      // The default strip's own size gives the frame size: a plain strip 60 high has frames 60 / 3
      // = 20 high, a toggle strip is divided by 6.
      _src_w = image->width();
      _src_h = image->height() / (toggle ? 6 : 3);
    }
  }
  // Four or more assets mean toggled pictures are among them, so toggle is switched on even when
  // the argument is false.
  if (has_toggle || list.size() >= 4) has_toggle = true;
  const size_t slots = has_toggle ? 6 : 3;
  std::vector<Bitmap> bitmaps(slots);
  const Slices* sliceArg = sliceList ? &*sliceList : nullptr;
  // The pictures' cache keys: what is drawn from where (written once, for both keys), then at what size.
  const std::string sourcePart =
      textOf(list) + "_slice9=" + textOf(sliceArg) + "_src=" + std::to_string(_src_w) + "x" + std::to_string(_src_h);
  std::string finalKey = sourcePart + "_final=" + std::to_string(W) + "x" + std::to_string(H) +
                         "_fi=" + textOf(_frame_indeces ? &*_frame_indeces : nullptr);

  if (list.size() == 1) {
    Bitmap image = getBmp(list[0]);
    if (!image) throw rt::Error("BkUITypedButton: no image for the button asset " + list[0].toString());
    if (_src_w == 0 || _src_h == 0) throw rt::Error(AMBIGUOUS_SOURCE_ERROR);
    std::string sourceKey = sourcePart;
    // With _src_h 20, an image 60 high holds stacked frames and is cut up, while one 20 high is a
    // single frame and fills only the up slot.
    const bool multiframe = image->height() > _src_h;
    const std::string ending = multiframe ? "_all_multiframe" : "_all";
    finalKey += ending;
    sourceKey += ending;
    // Frames that are not nine-sliced keep their own size, and the button
    // takes it: frames of the asked size would not fit in the strip, and
    // the button would show nothing.
    if (!sliceArg) {
      W = multiframe ? _src_w : image->width();
      H = multiframe ? _src_h : image->height();
    }
    if (cached(finalKey)) {
      loadGraphic(finalKey, true, W, H);
      return;
    }
    if (!multiframe) {
      bitmaps[0] = image;
    } else {
      for (size_t i = 0; i < slots; ++i) {
        bitmaps[i] = grabButtonFrame(image, static_cast<int32_t>(i), has_toggle, _src_w, _src_h, sourceKey);
      }
      if (sliceArg) {
        // A strip has one slice list for all its frames: the first. Each cut frame is painted at
        // the final size with it.
        const std::vector<int32_t> first = sliceList->empty() ? std::vector<int32_t>() : (*sliceList)[0];
        for (Bitmap& frame : bitmaps) {
          if (frame) frame = BkUI9SliceSprite::paintBitmap(frame, W, H, first, tile, false);
        }
        // The frame size given to loadGraphic has to match the frames in the strip, so it is read
        // from the painted up frame.
        if (bitmaps[0]) {
          W = bitmaps[0]->width();
          H = bitmaps[0]->height();
        }
      }
    }
  } else {
    if (cached(finalKey)) {
      loadGraphic(finalKey, true, W, H);
      return;
    }
    while (list.size() < slots) list.emplace_back(std::string());
    // An empty first asset asks for a button without a picture. The clear bitmap is three frames
    // high, so a size of 80 x 20 gives 80 x 60 and covers up, over and down in one piece.
    if (isEmptyString(list[0])) {
      bitmaps[0] = clearBitmap(W, H * 3);
      _no_graphic = true;
    } else {
      const bool sliced = sliceList && !sliceList->empty() && !(*sliceList)[0].empty();
      // Gives each asset an entry, so the loop can index sliceList with i. Added entries are
      // empty, which leaves their pictures unsliced.
      if (sliced) sliceList->resize(std::max(sliceList->size(), list.size()));
      for (size_t i = 0; i < list.size() && i < slots; ++i) {
        // A skipped slot stays null; assembleAndLoad shows a missing up frame as clear and makes
        // the strip shorter for a missing over or down frame.
        if (i > 0 && sliced && isEmptyString(list[i])) continue;
        Bitmap image = getBmp(list[i]);
        if (!image) continue;
        const bool paintThis = sliced && !(*sliceList)[i].empty();
        bitmaps[i] = paintThis ? BkUI9SliceSprite::paintBitmap(image, W, H, (*sliceList)[i], tile, false) : image;
      }
      if (bitmaps[0]) {
        W = bitmaps[0]->width();
        H = bitmaps[0]->height();
      }
    }
  }
  assembleAndLoad(bitmaps, finalKey, W, H);
}

// Picks a bitmap for each state through _frame_indeces, stacks them and loads the strip with width
// and height as the size of one frame. frameIndicesFrom must have run, as the list is read without
// a check.
void BkUITypedButton::assembleAndLoad(const std::vector<Bitmap>& bitmaps, const std::string& finalKey, int32_t width,
                                      int32_t height) {
  const std::vector<int32_t>& fi = *_frame_indeces;
  auto frame = [&](size_t i) -> Bitmap {
    // With the indices 0,2,1 the over state shows slot 2 and the down state slot 1. A state past
    // the end of the list shows slot 0.
    const size_t slot = i < fi.size() ? static_cast<size_t>(fi[i]) : 0;
    return slot < bitmaps.size() ? bitmaps[slot] : nullptr;
  };
  // A strip needs its up frame for its size; a missing one shows as clear.
  auto up = [&](size_t i) { return frame(i) ? frame(i) : clearBitmap(width, height); };
  Bitmap strip = assembleButtonFrames(up(0), frame(1), frame(2));
  if (has_toggle) strip = combineToggleBitmaps(strip, assembleButtonFrames(up(3), frame(4), frame(5)));
  // Must come before loadGraphic, which is given only the key and not the bitmap.
  cacheUnique(strip, finalKey);
  loadGraphic(finalKey, true, width, height);
}

void BkUITypedButton::loadGraphicsMultiple(const Assets& given, const std::string& givenKey) {
  _slice9_assets = std::nullopt;
  resize_ratio = -1;
  _slice9_arrays = std::nullopt;
  if (given.size() > 6) return;
  Assets assets = given;
  const bool toggle = assets.size() > 3;
  assets.resize(toggle ? 6 : 3);
  const size_t firstFill = toggle ? 4 : 1;
  for (size_t i = firstFill; i < assets.size(); ++i) {
    if (assets[i].isNull()) assets[i] = assets[i - 1];
  }
  std::string key = givenKey;
  if (key.empty()) {
    for (size_t i = 0; i < assets.size(); ++i) key += std::string(i ? "," : "") + assets[i].toString();
  }
  if (cached(key)) {
    loadGraphicsUpOverDown(rt::Dynamic(key), toggle, key);
    return;
  }
  Bitmap strip = assembleButtonFrames(getBmp(assets[0]), getBmp(assets[1]), getBmp(assets[2]));
  if (toggle) strip = combineToggleBitmaps(strip, assembleButtonFrames(getBmp(assets[3]), getBmp(assets[4]), getBmp(assets[5])));
  if (!strip) throw rt::Error("BkUITypedButton: no image for the button asset " + assets[0].toString());
  loadGraphicsUpOverDown(rt::Dynamic(strip), toggle, key);
}

// Cuts the asset into equal frames, three or six, then stacks them again and loads the result
// under key. The frame size comes from the image: its full width, and its height divided by the
// number of frames.
void BkUITypedButton::loadGraphicsUpOverDown(const rt::Dynamic& asset, bool toggle, const std::string& key) {
  _slice9_assets = std::nullopt;
  _slice9_arrays = std::nullopt;
  resize_ratio = -1;
  // A false argument leaves has_toggle as it was, so a button that already has toggle frames keeps
  // expecting six.
  if (toggle) has_toggle = true;
  Bitmap image = getBmp(asset);
  if (!image) throw rt::Error("BkUITypedButton: no image for the button asset " + asset.toString());
  Bitmap up = grabButtonFrame(image, 0, has_toggle, 0, 0, key);
  Bitmap over = grabButtonFrame(image, 1, has_toggle, 0, 0, key);
  Bitmap down = grabButtonFrame(image, 2, has_toggle, 0, 0, key);
  // grabButtonFrame returns null here when the image has fewer rows than frames, for example 2 / 3
  // = 0.
  if (!up) throw rt::Error("BkUITypedButton: the button image " + asset.toString() + " is too small for its frames");
  const BkGraphicKey graphicKey = key.empty() ? BkGraphicKey() : BkGraphicKey(key);
  if (has_toggle) {
    Bitmap upToggled = grabButtonFrame(image, 3, true, 0, 0, key);
    Bitmap toggledStrip = assembleButtonFrames(upToggled, grabButtonFrame(image, 4, true, 0, 0, key),
                                               grabButtonFrame(image, 5, true, 0, 0, key));
    Bitmap combined = combineToggleBitmaps(assembleButtonFrames(up, over, down), toggledStrip);
    loadGraphic(combined, true, upToggled->width(), upToggled->height(), false, graphicKey);
    return;
  }
  if (!key.empty() && cached(key)) {
    loadGraphic(key, true, up->width(), up->height(), false, graphicKey);
  } else {
    loadGraphic(assembleButtonFrames(up, over, down), true, up->width(), up->height(), false, graphicKey);
  }
}

// Cuts one state's frame out of a strip. Zero sizes are derived from the source. With a key, the
// frame is taken from the cache if present, else cached and noted for cleanup; without a key a new
// bitmap is made on each call.
Bitmap BkUITypedButton::grabButtonFrame(const Bitmap& source, int32_t state, bool toggle, int32_t frameWidth,
                                        int32_t frameHeight, const std::string& key) {
  if (!source) return nullptr;
  if (frameHeight == 0) frameHeight = source->height() / (toggle ? 6 : 3);
  if (frameWidth == 0) frameWidth = source->width();
  if (frameHeight <= 0 || frameWidth <= 0) return nullptr;
  int32_t top = frameHeight * state;
  // A strip of four frames serves six states. With frames 20 high in a strip of 80, state 4 would
  // start at 80, past the end, and takes the fourth frame at 60; state 5 takes the third at 40.
  // State 3 starts at 60 and needs no change.
  if (top >= source->height() && source->height() / frameHeight == 4) {
    if (state == 4) top = 3 * frameHeight;
    if (state == 5) top = 2 * frameHeight;
  }
  const std::string frameKey = key + "{x:0y:" + std::to_string(top) + "w:" + std::to_string(frameWidth) +
                               "h:" + std::to_string(frameHeight) + "}";
  if (!key.empty() && BkG::bitmap) {
    if (rt::Ref<BkGraphic> graphic = BkG::bitmap->get(frameKey)) return graphic->bitmap;
  }
  auto frame = rt::make<display::BitmapData>(frameWidth, frameHeight, true, 0xFFFFFFFFu);
  frame->copyPixels(*source, display::Rectangle(0, top, frameWidth, frameHeight), display::Point(0, 0));
  if (!key.empty()) {
    cacheUnique(frame, frameKey);
    addToCleanup(frameKey);
  }
  return frame;
}

// The up frame sets the width and the height step: frames 20 high give a strip 60 high with over
// at 20 and down at 40. Without an over frame the strip holds the up frame alone, even if a down
// frame is given.
Bitmap BkUITypedButton::assembleButtonFrames(const Bitmap& up, const Bitmap& over, const Bitmap& down) {
  if (!up) return nullptr;
  const int32_t frames = over && down ? 3 : (over ? 2 : 1);
  auto strip = rt::make<display::BitmapData>(up->width(), up->height() * frames, true, 0xFFFFFFFFu);
  strip->copyPixels(*up, up->rect(), display::Point(0, 0));
  if (over) {
    strip->copyPixels(*over, over->rect(), display::Point(0, up->height()));
    if (down) strip->copyPixels(*down, down->rect(), display::Point(0, 2 * up->height()));
  }
  return strip;
}

Bitmap BkUITypedButton::combineToggleBitmaps(const Bitmap& normal, const Bitmap& toggled) {
  if (!normal || !toggled) return normal ? normal : toggled;
  auto strip =
      rt::make<display::BitmapData>(normal->width(), normal->height() + toggled->height(), true, 0xFFFFFFFFu);
  strip->copyPixels(*normal, normal->rect(), display::Point(0, 0));
  strip->copyPixels(*toggled, toggled->rect(), display::Point(0, normal->height()));
  return strip;
}

void BkUITypedButton::copyGraphic(BkUITypedButton& other) {
  _src_w = other._src_w;
  _src_h = other._src_h;
  tile = other.tile;
  resize_ratio = other.resize_ratio;
  _no_graphic = other._no_graphic;
  _frame_indeces = other._frame_indeces;
  if (other._centerLabelOffset) _centerLabelOffset->set(other._centerLabelOffset->x(), other._centerLabelOffset->y());
  if (other._slice9_arrays) _slice9_arrays = other._slice9_arrays;
  if (other._slice9_assets) _slice9_assets = other._slice9_assets;
  // With slices and assets known, resize is used to bring the picture to the other button's size.
  // Otherwise both buttons use the same graphic, with the other's current size as frame size.
  if (_slice9_arrays && _slice9_assets) {
    resize(other.get_width(), other.get_height());
  } else if (other.graphic) {
    loadGraphic(other.graphic, true, static_cast<int32_t>(other.get_width()),
                static_cast<int32_t>(other.get_height()));
  }
}

// A key is listed once, however often its frame is cut. The list is created again if cleanup has
// dropped it.
void BkUITypedButton::addToCleanup(const std::string& key) {
  if (!_assetsToCleanup) _assetsToCleanup = std::vector<std::string>();
  if (std::find(_assetsToCleanup->begin(), _assetsToCleanup->end(), key) == _assetsToCleanup->end()) {
    _assetsToCleanup->push_back(key);
  }
}

// Removes the listed frames from the cache and drops the list, so a second call returns at once
// until addToCleanup starts a new one.
void BkUITypedButton::cleanup() {
  if (!_assetsToCleanup) return;
  if (BkG::bitmap) {
    for (const std::string& key : *_assetsToCleanup) BkG::bitmap->removeByKey(key);
  }
  _assetsToCleanup = std::nullopt;
}

}  // namespace brindlekit
