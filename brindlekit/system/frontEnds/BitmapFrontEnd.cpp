/*
 * Keeps graphics in a map by text key, with a second index from bitmap address to key. Entries
 * enter the map through addGraphic and leave through removeKey, and both adjust the index in the
 * same step. Adding from a source or creating a rectangle is handed to BkGraphic's factories. The
 * bulk operations walk a copy of the keys and look each one up again, because destroying or
 * reloading a graphic may change the map during the walk.
 */
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"

#include <cstdio>
#include <iterator>

#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "display/BitmapData.h"

namespace brindlekit {

namespace {

// Fifteen significant digits without trailing zeros, so 16.0 gives "16" and 0.5 gives "0.5". Equal
// sizes therefore give equal text in a key.
std::string formatNumber(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

std::string pairText(const char* label, double x, double y) {
  return std::string(label) + formatNumber(x) + "_" + formatNumber(y);
}

}  // namespace

BitmapFrontEnd::BitmapFrontEnd() { reset(); }

BitmapFrontEnd::~BitmapFrontEnd() { reset(); }

// The first source that is set wins, in the order graphic, bitmap, class, asset key; a source with
// none of them gives null.
rt::Ref<BkGraphic> BitmapFrontEnd::add(const BkGraphicAsset& source, bool unique, BkGraphicKey key) {
  if (source.graphic) return BkGraphic::fromGraphic(source.graphic, unique, key);
  if (source.bitmap) return BkGraphic::fromBitmapData(source.bitmap, unique, key);
  if (source.bitmapClass) return BkGraphic::fromClass(source.bitmapClass, unique, key);
  if (source.assetKey) return BkGraphic::fromAssetKey(*source.assetKey, unique, key);
  return nullptr;
}

rt::Ref<BkGraphic> BitmapFrontEnd::create(int32_t width, int32_t height, uint32_t color, bool unique, BkGraphicKey key) {
  return BkGraphic::fromRectangle(width, height, color, unique, std::move(key));
}

rt::Ref<BkGraphic> BitmapFrontEnd::get(const BkGraphicKey& key) const {
  if (!key) return nullptr;
  auto found = _cache.find(*key);
  return found == _cache.end() ? nullptr : found->second;
}

const rt::Ref<BkGraphic>& BitmapFrontEnd::addGraphic(const rt::Ref<BkGraphic>& graphic) {
  // A graphic without a key is not cacheable; storing it under "" would make
  // it findable by a key nobody asked for.
  if (graphic && graphic->key) {
    // Indexing the map makes an empty slot for a new key, hence the null test on the next line.
    // For a key in use, the old graphic's index entry is dropped while the slot still leads to its
    // bitmap. The replaced graphic is released by the cache but not destroyed.
    rt::Ref<BkGraphic>& slot = _cache[*graphic->key];
    if (slot && slot->bitmap) forgetBitmapOf(slot->bitmap.get(), *graphic->key);
    slot = graphic;
    noteBitmapOf(*graphic);
  }
  return graphic;
}

void BitmapFrontEnd::noteBitmapOf(const BkGraphic& graphic) {
  if (!graphic.bitmap || !graphic.key) return;
  auto [first, last] = _keysByBitmap.equal_range(graphic.bitmap.get());
  // One bitmap may be cached under several keys, so the whole pair is compared; noting the same
  // pair twice adds nothing.
  for (auto entry = first; entry != last; ++entry) {
    if (entry->second == *graphic.key) return;
  }
  _keysByBitmap.emplace(graphic.bitmap.get(), *graphic.key);
}

void BitmapFrontEnd::forgetBitmapOf(const display::BitmapData* bitmap, const std::string& key) {
  auto [first, last] = _keysByBitmap.equal_range(bitmap);
  // Erasing gives back the following entry, so the loop never steps from an erased one.
  for (auto entry = first; entry != last;) entry = entry->second == key ? _keysByBitmap.erase(entry) : std::next(entry);
}

BkGraphicKey BitmapFrontEnd::findKeyForBitmap(const rt::Ref<display::BitmapData>& bitmap) const {
  if (!bitmap) return std::nullopt;
  auto [first, last] = _keysByBitmap.equal_range(bitmap.get());
  for (auto entry = first; entry != last; ++entry) {
    // The index may lag behind the cache, so a key counts only while its graphic still shows this
    // very bitmap.
    auto found = _cache.find(entry->second);
    if (found != _cache.end() && found->second && found->second->bitmap == bitmap) return entry->second;
  }
  return std::nullopt;
}

std::string BitmapFrontEnd::generateKey(const BkGraphicKey& systemKey, const BkGraphicKey& userKey, bool unique) {
  // The user's key takes precedence over the system's. Without unique, "hero" comes back as it is
  // even when already cached; with unique, or with no key at all, getUniqueKey decides.
  BkGraphicKey key = userKey ? userKey : systemKey;
  if (unique || !key) return getUniqueKey(key);
  return *key;
}

std::string BitmapFrontEnd::getUniqueKey(BkGraphicKey baseKey) {
  std::string base = baseKey ? *baseKey : std::string("pixels");
  if (!checkCache(base)) return base;
  // The counter is shared by all base keys: starting from 0 with "pixels" taken, the result is
  // "pixels1", and a taken "hero" asked for next gives "hero2" if that is free. Nothing is
  // reserved here, so a free base key is returned again until a graphic is cached under it.
  int32_t i = _lastUniqueKeyIndex;
  std::string candidate;
  do {
    ++i;
    candidate = base + std::to_string(i);
  } while (checkCache(candidate));
  _lastUniqueKeyIndex = i;
  return candidate;
}

std::string BitmapFrontEnd::getKeyWithSpacesAndBorders(const std::string& key, const rt::Ref<BkPoint>& frameSize,
                                                       const rt::Ref<BkPoint>& frameSpacing,
                                                       const rt::Ref<BkPoint>& frameBorder,
                                                       const rt::Ref<BkRect>& region) {
  // Parts that are null add nothing, and the region comes first although it is the last parameter.
  // The key "tiles" with frame size 16 by 16 and spacing 2 by 0 gives
  // "tiles_FrameSize:16_16_Spaces:2_0".
  std::string result = key;
  if (region) {
    result += "_Region:" + formatNumber(region->x) + "_" + formatNumber(region->y) + "_" +
              formatNumber(region->width) + "_" + formatNumber(region->height);
  }
  if (frameSize) result += pairText("_FrameSize:", frameSize->x(), frameSize->y());
  if (frameSpacing) result += pairText("_Spaces:", frameSpacing->x(), frameSpacing->y());
  if (frameBorder) result += pairText("_Border:", frameBorder->x(), frameBorder->y());
  return result;
}

void BitmapFrontEnd::removeKey(const BkGraphicKey& key) {
  // Asset bitmaps are read with the asset libraries' own cache off, so there
  // is no second copy to drop there.
  if (!key) return;
  auto found = _cache.find(*key);
  if (found == _cache.end()) return;
  // The index entry is found through the graphic's bitmap, so it has to go before the cache entry
  // is erased. The graphic itself is not destroyed here.
  if (found->second && found->second->bitmap) forgetBitmapOf(found->second->bitmap.get(), *key);
  _cache.erase(found);
}

// Taken by value so that this reference keeps the graphic alive for destroy after the cache has
// let go of it.
void BitmapFrontEnd::remove(rt::Ref<BkGraphic> graphic) {
  if (!graphic) return;
  if (graphic->key) removeKey(graphic->key);
  graphic->destroy();
}

void BitmapFrontEnd::removeByKey(const BkGraphicKey& key) {
  if (!key) return;
  // Fetched before the key is removed, since get would find nothing afterwards.
  rt::Ref<BkGraphic> graphic = get(key);
  removeKey(key);
  if (graphic) graphic->destroy();
}

void BitmapFrontEnd::removeIfNoUse(const rt::Ref<BkGraphic>& graphic) {
  if (graphic && graphic->get_useCount() == 0 && !graphic->persist) remove(graphic);
}

std::vector<std::string> BitmapFrontEnd::keySnapshot() const {
  std::vector<std::string> keys;
  keys.reserve(_cache.size());
  for (const auto& entry : _cache) keys.push_back(entry.first);
  return keys;
}

void BitmapFrontEnd::clearCache() {
  for (const std::string& key : keySnapshot()) {
    rt::Ref<BkGraphic> graphic = get(key);
    // Persistent graphics and those in use stay. Unlike clearUnused, this does not ask whether the
    // graphic wants to be destroyed when unused.
    if (!graphic || graphic->persist || graphic->get_useCount() > 0) continue;
    removeKey(key);
    graphic->destroy();
  }
}

void BitmapFrontEnd::clearUnused() {
  for (const std::string& key : keySnapshot()) {
    rt::Ref<BkGraphic> graphic = get(key);
    if (graphic && graphic->get_useCount() <= 0 && !graphic->persist && graphic->get_destroyOnNoUse()) {
      removeByKey(key);
    }
  }
}

void BitmapFrontEnd::reset() {
  for (const std::string& key : keySnapshot()) {
    rt::Ref<BkGraphic> graphic = get(key);
    // Persistence and use count are not looked at. The key goes before destroy runs, while the
    // graphic still leads removeKey to its index entry.
    removeKey(key);
    if (graphic) graphic->destroy();
  }
  _keysByBitmap.clear();
}

void BitmapFrontEnd::dumpCache() {
  for (const std::string& key : keySnapshot()) {
    rt::Ref<BkGraphic> graphic = get(key);
    if (graphic && graphic->get_canBeDumped()) graphic->dump();
  }
}

void BitmapFrontEnd::undumpCache() {
  for (const std::string& key : keySnapshot()) {
    rt::Ref<BkGraphic> graphic = get(key);
    if (graphic && graphic->isDumped) graphic->undump();
  }
}

void BitmapFrontEnd::onContext() {
  for (const std::string& key : keySnapshot()) {
    rt::Ref<BkGraphic> graphic = get(key);
    if (graphic && graphic->isDumped) graphic->onContext();
  }
}

void BitmapFrontEnd::onAssetsReload() {
  for (const std::string& key : keySnapshot()) {
    rt::Ref<BkGraphic> graphic = get(key);
    if (graphic && graphic->get_canBeDumped()) graphic->onAssetsReload();
  }
}

int32_t BitmapFrontEnd::get_maxTextureSize() const {
  // The engine never sizes anything by it; without a context there is nothing to ask.
  return 0;
}

rt::Ref<BkFrame> BitmapFrontEnd::get_whitePixel() {
  if (!_whitePixel) {
    auto bitmap = rt::make<display::BitmapData>(10, 10, true, 0xFFFFFFFFu);
    rt::Ref<BkGraphic> graphic = add(bitmap, true, std::string("whitePixels"));
    // Keeps the image out of clearCache, clearUnused and removeIfNoUse, which would otherwise take
    // it whenever its use count is zero.
    graphic->persist = true;
    _whitePixel = graphic->get_imageFrame()->get_frame();
  }
  return _whitePixel;
}

}  // namespace brindlekit
