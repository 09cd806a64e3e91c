// U's bitmap functions: the bitmap behind an asset, scaled copies of images
// and tilesets kept in the engine's bitmap cache under keys made from the
// source and the scale (drawn once per key), size correction to a ratio and
// bitmaps read as grids of flags.
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"
#include "display/BitmapDataChannel.h"
#include "runtime/Dynamic.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

using Bitmap = rt::Ref<display::BitmapData>;

// Null means either that there is no bitmap cache yet or that the key is unknown in it. Callers
// treat both cases alike, as a picture that still has to be loaded or made.
Bitmap cachedBitmap(const std::string& key) {
  if (!BkG::bitmap) return nullptr;
  rt::Ref<BkGraphic> graphic = BkG::bitmap->get(key);
  return graphic ? graphic->bitmap : nullptr;
}

bool cached(const std::string& key) { return BkG::bitmap && BkG::bitmap->checkCache(key); }

void store(const Bitmap& bitmap, const std::string& key, bool unique) {
  if (BkG::bitmap) BkG::bitmap->add(BkGraphicAsset(bitmap), unique, key);
}

// A picture is made only at a size that can exist: layouts and scripts are
// data, and a size written by mistake must not take the memory.
int32_t checkedPixels(double value, const char* what) {
  // The finiteness test looks at the original double, since an int32_t cannot hold infinity or NaN
  // and the converted value alone could not reveal them.
  const int32_t pixels = U::trunc32(value);
  if (!std::isfinite(value) || pixels < 1 || pixels > U::MAX_BITMAP_SIZE) {
    throw rt::Error(std::string("U: a scaled image ") + what + " of " + rt::Dynamic(value).toString() +
                    " pixels is out of range (1 to " + std::to_string(U::MAX_BITMAP_SIZE) + ")");
  }
  return pixels;
}

// And at an area that can exist: two sides within range can still ask for
// a gigabyte.
void checkArea(int32_t width, int32_t height) {
  // The product is taken in 64 bits: 65536 x 65536 is 2^32, which a 32-bit product could not hold,
  // and the comparison would then be made on a wrong number.
  if (static_cast<int64_t>(width) * height > U::MAX_BITMAP_PIXELS) {
    throw rt::Error("U: a scaled image of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels is larger than " + std::to_string(U::MAX_BITMAP_PIXELS) + " pixels");
  }
}

// This text becomes part of the cache keys, so two scales share one stored copy exactly when they
// print alike.
std::string scaleText(double scale) { return rt::Dynamic(scale).toString(); }

}  // namespace

std::optional<display::Matrix> U::_matrix;

// Made on first use and then shared by whoever asks, so it still holds the last user's values:
// reset it before building a transform. Do not keep the reference, because the matrix can be
// dropped or replaced through the _matrix accessor registered for use by name.
display::Matrix& U::getMatrix() {
  if (!_matrix) _matrix.emplace();
  return *_matrix;
}

// Takes a key as text, a bitmap, or a graphic that has a key. Other values leave the key empty and
// give null, as does a graphic without a key.
Bitmap U::getBmp(const rt::Dynamic& asset) {
  std::string key;
  if (asset.isString()) {
    key = asset.asString();
  } else if (asset.isInstance()) {
    if (auto* bitmap = dynamic_cast<display::BitmapData*>(asset.asInstance().get())) return rt::refOf(bitmap);
    auto* graphic = dynamic_cast<BkGraphic*>(asset.asInstance().get());
    if (!graphic || !graphic->key) return nullptr;
    key = *graphic->key;
  }
  if (key.empty()) return nullptr;
  // The cache is asked before the assets, so the keys returned by the scaling functions work here
  // too: their copies are stored in the cache under names made up for it.
  if (Bitmap bitmap = cachedBitmap(key)) return bitmap;
  return BkAssets::getBitmapData(key);
}

// Draws the source through the shared matrix onto a fully transparent bitmap. The size and the
// factors are separate arguments: the size is in whole pixels, while the factors may come from a
// fractional request. Callers check the size first.
Bitmap U::scaledCopy(const display::BitmapData& source, int32_t width, int32_t height, double scaleX, double scaleY,
                     bool smooth) {
  auto scaled = rt::make<display::BitmapData>(width, height, true, 0u);
  display::Matrix& matrix = getMatrix();
  // Without this reset the new scale would be multiplied onto whatever the previous user left in
  // the shared matrix.
  matrix.identity();
  matrix.scale(scaleX, scaleY);
  scaled->draw(source, matrix, std::nullopt, std::nullopt, std::nullopt, smooth);
  return scaled;
}

// Returns the key to fetch the picture by, not the picture, or null when the source is not found.
// A negative side keeps the source's own: a 100 x 50 image asked for at 200 by -1 becomes 200 x
// 50.
std::optional<std::string> U::loadScaledImage(const std::string& source, double width, double height, bool smooth) {
  const std::string path = gfx(source);
  Bitmap bitmap = BkAssets::getBitmapData(path);
  if (!bitmap) return std::nullopt;
  if (width < 0) width = bitmap->width();
  if (height < 0) height = bitmap->height();
  // Both differences are added, so the plain path is returned only when the two sides together are
  // within a hundredth of a pixel of the source. Nothing is drawn or stored in that case.
  if (std::abs(width - bitmap->width()) + std::abs(height - bitmap->height()) <= 0.01) return path;
  const int32_t w = checkedPixels(width, "width");
  const int32_t h = checkedPixels(height, "height");
  checkArea(w, h);
  // The key uses whole pixels, so requests that come to the same size share one copy.
  const std::string key = path + "_" + std::to_string(w) + "x" + std::to_string(h);
  if (!cached(key)) {
    store(scaledCopy(*bitmap, w, h, width / bitmap->width(), height / bitmap->height(), smooth), key, true);
  }
  return key;
}

// Scales both axes by one factor and returns the cache key. With cacheFirst the source is looked
// up in the bitmap cache alone, and null comes back if it is not there.
std::optional<std::string> U::loadMonoScaledImage(const std::string& source, double scale, bool smooth,
                                                  bool cacheFirst, bool flatten) {
  const std::string path = gfx(source);
  Bitmap bitmap = cacheFirst ? cachedBitmap(path) : BkAssets::getBitmapData(path);
  if (!bitmap) return std::nullopt;
  // Written as a negated comparison so that NaN is refused too; a test for scale <= 0 would let it
  // through. A missing image has already returned null by now, whatever the scale.
  if (!(scale > 0)) throw rt::Error("Error! Scale must be positive & > 0! (Scale was = " + scaleText(scale) + ")");
  if (std::abs(scale - 1) <= 0.001) {
    // At a scale of about 1 the source itself goes into the cache under its own path, so the
    // returned path names a cached picture, as a scaled key does.
    store(bitmap, path, false);
    return path;
  }
  const std::string key = path + "_ScaleX" + scaleText(scale);
  if (cached(key)) return key;
  const int32_t w = checkedPixels(scale * bitmap->width(), "width");
  const int32_t h = checkedPixels(scale * bitmap->height(), "height");
  checkArea(w, h);
  Bitmap scaled = scaledCopy(*bitmap, w, h, scale, scale, smooth);
  if (flatten) {
    // The colours the image shows over black, in the image's own shape.
    auto flat = rt::make<display::BitmapData>(w, h, true, 0xFF000000u);
    const display::Rectangle all(0, 0, w, h);
    // The last argument asks for blending over the opaque black instead of replacing it: a red of
    // 200 at alpha 128 becomes about 100.
    flat->copyPixels(*scaled, all, display::Point(0, 0), nullptr, std::nullopt, true);
    // Until this step every pixel of flat is opaque. Copying the alpha back restores the outline,
    // and it has to happen before scaled is disposed.
    flat->copyChannel(*scaled, all, display::Point(0, 0), display::BitmapDataChannel::Alpha,
                      display::BitmapDataChannel::Alpha);
    scaled->dispose();
    scaled = flat;
  }
  store(scaled, key, true);
  return key;
}

// Turns the wanted height into a factor and leaves the rest to loadMonoScaledImage, so the width
// follows in proportion: 64 pixels to 96 gives 1.5. For a missing image the factor 1 is only a
// filler, as the second lookup returns null.
std::optional<std::string> U::loadImageScaleToHeight(const std::string& source, double height, bool smooth,
                                                     bool cacheFirst) {
  const std::string path = gfx(source);
  Bitmap bitmap = cacheFirst ? cachedBitmap(path) : BkAssets::getBitmapData(path);
  const double factor = bitmap && bitmap->height() > 0 ? height / bitmap->height() : 1;
  return loadMonoScaledImage(path, factor, smooth, cacheFirst, false);
}

Bitmap U::scaleTileBmp(const std::string& id, double scale, int32_t tileW, int32_t tileH, int32_t targetW,
                       int32_t targetH, bool smooth) {
  Bitmap bitmap = BkAssets::getBitmapData(id);
  if (!bitmap) bitmap = cachedBitmap(id);
  if (!bitmap) return nullptr;
  if (tileW < 1 || tileH < 1) throw rt::Error("U.scaleTileBmp(): tiles of " + std::to_string(tileW) + "x" +
                                              std::to_string(tileH) + " pixels cannot be cut from " + id);
  // Whole-number division drops partial tiles at the right and bottom edges: a sheet 100 pixels
  // wide with 16-pixel tiles has 6 columns, and its last 4 pixels are not copied.
  const int32_t tilesX = bitmap->width() / tileW;
  const int32_t tilesY = bitmap->height() / tileH;
  if (targetW == -1) targetW = trunc32(scale * tileW);
  if (targetH == -1) {
    targetH = trunc32(scale * tileH);
    // The factor is taken again from the whole-pixel height so that the drawn tile fills its cell
    // exactly: 16 at 1.3 is 20.8, cut to 20, and the scale becomes 1.25.
    scale = static_cast<double>(targetH) / tileH;
  }
  // A clone, so that drawing on the result does not change the source bitmap.
  if (std::abs(scale - 1) <= 0.001) return bitmap->clone();
  // Multiplied as doubles, so a huge tile size reaches the range check instead of overflowing an
  // int32_t first.
  const int32_t width = checkedPixels(static_cast<double>(targetW) * tilesX, "width");
  const int32_t height = checkedPixels(static_cast<double>(targetH) * tilesY, "height");
  checkArea(width, height);
  auto result = rt::make<display::BitmapData>(width, height, true, 0u);
  // Each tile is scaled on its own, so smoothing never bleeds a neighbour's
  // edge into it.
  display::Matrix matrix;
  matrix.scale(scale, scale);
  auto tile = rt::make<display::BitmapData>(tileW, tileH, true, 0u);
  auto scaledTile = rt::make<display::BitmapData>(targetW, targetH, true, 0u);
  const display::Rectangle whole(0, 0, targetW, targetH);
  for (int32_t j = 0; j < tilesY; ++j) {
    for (int32_t i = 0; i < tilesX; ++i) {
      tile->fillRect(display::Rectangle(0, 0, tileW, tileH), 0u);
      tile->copyPixels(*bitmap, display::Rectangle(i * tileW, j * tileH, tileW, tileH), display::Point(0, 0));
      // One pair of work bitmaps serves all tiles, and draw blends onto what is there. Without
      // clearing, the previous tile would show through the transparent parts of this one.
      scaledTile->fillRect(whole, 0u);
      scaledTile->draw(*tile, matrix, std::nullopt, std::nullopt, std::nullopt, smooth);
      result->copyPixels(*scaledTile, whole, display::Point(i * targetW, j * targetH));
    }
  }
  return result;
}

std::string U::scaleAndStoreTileset(const std::string& id, double scale, int32_t tileW, int32_t tileH,
                                    int32_t targetW, int32_t targetH, bool smooth) {
  const std::string key = id + "_x" + scaleText(scale);
  if (cached(key)) return key;
  // When the source is not found nothing is stored, yet the key is still returned, so a caller has
  // to look it up to learn whether there is a picture.
  if (Bitmap scaled = scaleTileBmp(id, scale, tileW, tileH, targetW, targetH, smooth)) store(scaled, key, false);
  return key;
}

// Changes and returns the given point, or a new one when it is null. A ratio of zero or less means
// no correction, and a size already within 0.0001 of the ratio is left as it is.
rt::Ref<BkPoint> U::applyResize(double ratio, int32_t axis, double width, double height, rt::Ref<BkPoint> point) {
  if (!point) point = rt::make<BkPoint>(0, 0);
  if (ratio > 0 && std::abs(width / height - ratio) > 0.0001) {
    if (axis == 1) {
      // Axis 1 keeps the width and derives the height: width 200 at ratio 2 gives height 100.
      height = width * (1 / ratio);
    } else {
      width = height * (1 / ratio);
    }
  }
  if (trunc32(width) < 1) width = 1;
  if (trunc32(height) < 1) height = 1;
  point->set(width, height);
  return point;
}

// Flags are stored row by row, so the one for (x, y) is at y * width + x. The colour must be in
// the form getPixel returns, because the two are compared for equality.
std::vector<int32_t> U::bmpToArrayIntLayer(uint32_t color, const display::BitmapData& bitmap) {
  std::vector<int32_t> flags;
  flags.reserve(static_cast<size_t>(bitmap.width()) * static_cast<size_t>(bitmap.height()));
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) flags.push_back(bitmap.getPixel(x, y) == color ? 1 : 0);
  }
  return flags;
}

// The same test as bmpToArrayIntLayer, as text: a 2 x 2 bitmap with matches on its diagonal gives
// "1, 0", a line break and "0, 1", with no break at the end.
std::string U::bmpToCSVLayer(uint32_t color, const display::BitmapData& bitmap) {
  std::string text;
  for (int y = 0; y < bitmap.height(); ++y) {
    if (y > 0) text += "\n";
    for (int x = 0; x < bitmap.width(); ++x) {
      if (x > 0) text += ", ";
      text += bitmap.getPixel(x, y) == color ? "1" : "0";
    }
  }
  return text;
}

}  // namespace brindlekit
