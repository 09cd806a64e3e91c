/*
 * Makes, caches and reloads the engine's textures. The cached factories share one path: build a
 * key, return the graphic already stored under it, or else get a bitmap and let createGraphic wrap
 * and register it. A graphic remembers the asset id or bitmap class it came from, which undump()
 * uses to fetch the bitmap again. Use counting asks the cache to remove a graphic that is no
 * longer used, and set_bitmap keeps the size and the cache's bitmap index in step.
 */
#include "brindlekit/graphics/BkGraphic.h"

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"

namespace brindlekit {

bool BkGraphic::defaultPersist = false;
std::function<rt::Ref<rt::Object>()> BkGraphic::shaderFactory;

namespace {

// The front end must exist before a factory that uses the cache is called; the pointer is not
// checked here.
BitmapFrontEnd& cache() { return *BkG::bitmap; }

}  // namespace

BkGraphic::BkGraphic(BkGraphicKey key_, rt::Ref<display::BitmapData> bitmap_, std::optional<bool> persist_)
    : key(std::move(key_)), persist(persist_.value_or(defaultPersist)) {
  // The key is already set at this point, and set_bitmap needs it to ask whether this graphic is
  // the cached one.
  set_bitmap(bitmap_);
}

// Defined here, where the frame and bitmap types that the header only declares are complete.
BkGraphic::~BkGraphic() = default;

const rt::Ref<rt::Object>& BkGraphic::get_shader() const {
  // While no factory is installed the flag stays false, so a factory set later is still asked.
  // Once asked, even a null answer is kept.
  if (!_shaderAsked && shaderFactory) {
    _shaderAsked = true;
    _shader = shaderFactory();
  }
  return _shader;
}

const rt::Ref<rt::Object>& BkGraphic::set_shader(const rt::Ref<rt::Object>& value) {
  // Marking the shader as asked makes a null value stick; destroy() relies on this so that a later
  // read does not make a new shader.
  _shaderAsked = true;
  _shader = value;
  return _shader;
}

// For a 10 by 20 rectangle of colour 0xFFFF0000 the key is "10x20:-65536", since the colour is
// written as a signed number.
std::string BkGraphic::rectangleKey(int32_t width, int32_t height, uint32_t color) {
  return std::to_string(width) + "x" + std::to_string(height) + ":" +
         std::to_string(static_cast<int32_t>(color));
}

rt::Ref<display::BitmapData> BkGraphic::getBitmap(const rt::Ref<display::BitmapData>& bitmap, bool unique) {
  if (unique && bitmap) return bitmap->clone();
  return bitmap;
}

rt::Ref<BkGraphic> BkGraphic::createGraphic(const rt::Ref<display::BitmapData>& source, BkGraphicKey key, bool unique,
                                            bool cache_) {
  rt::Ref<display::BitmapData> bitmap = getBitmap(source, unique);
  // An uncached graphic carries no key, whatever key the caller passed.
  if (!cache_) return rt::make<BkGraphic>(std::nullopt, bitmap);
  auto graphic = rt::make<BkGraphic>(std::move(key), bitmap);
  graphic->unique = unique;
  cache().addGraphic(graphic);
  return graphic;
}

rt::Ref<BkGraphic> BkGraphic::fromAssetKey(const std::string& source, bool unique, BkGraphicKey key, bool cache_) {
  if (!cache_) {
    rt::Ref<display::BitmapData> bitmap = BkAssets::getBitmapData(source);
    if (!bitmap) return nullptr;
    return createGraphic(bitmap, key, unique, false);
  }
  std::string k = cache().generateKey(source, key, unique);
  if (rt::Ref<BkGraphic> cached = cache().get(k)) return cached;
  rt::Ref<display::BitmapData> bitmap = BkAssets::getBitmapData(source);
  // A missing asset gives null before anything is registered, so a later call looks for it again.
  if (!bitmap) return nullptr;
  rt::Ref<BkGraphic> graphic = createGraphic(bitmap, k, unique);
  // The cache key may be a custom one, so the asset id is stored apart from it for reloading.
  graphic->assetsKey = source;
  return graphic;
}

rt::Ref<BkGraphic> BkGraphic::fromClass(const BkBitmapClassRef& source, bool unique, BkGraphicKey key, bool cache_) {
  if (!source) return nullptr;
  if (!cache_) return createGraphic(source->create(0, 0), key, unique, false);
  std::string k = cache().generateKey(BitmapFrontEnd::getKeyForClass(source), key, unique);
  if (rt::Ref<BkGraphic> cached = cache().get(k)) return cached;
  rt::Ref<BkGraphic> graphic = createGraphic(source->create(0, 0), k, unique);
  graphic->assetsClass = source;
  return graphic;
}

rt::Ref<BkGraphic> BkGraphic::fromBitmapData(const rt::Ref<display::BitmapData>& source, bool unique, BkGraphicKey key,
                                             bool cache_) {
  if (!cache_) return createGraphic(source, key, unique, false);
  BkGraphicKey k0 = cache().findKeyForBitmap(source);
  BkGraphicKey copiedAssetsKey;
  BkBitmapClassRef copiedAssetsClass;
  // If the bitmap already belongs to a cached graphic, its asset origin is copied, so the new
  // graphic can be reloaded too.
  if (k0) {
    rt::Ref<BkGraphic> existing = cache().get(k0);
    copiedAssetsKey = existing->assetsKey;
    copiedAssetsClass = existing->assetsClass;
  }
  std::string k = cache().generateKey(k0, key, unique);
  if (rt::Ref<BkGraphic> cached = cache().get(k)) return cached;
  rt::Ref<BkGraphic> graphic = createGraphic(source, k, unique);
  graphic->assetsKey = copiedAssetsKey;
  graphic->assetsClass = copiedAssetsClass;
  return graphic;
}

rt::Ref<BkGraphic> BkGraphic::fromFrame(const rt::Ref<BkFrame>& source, bool unique, BkGraphicKey key, bool cache_) {
  // A frame "run1" of a graphic keyed "hero" gives "hero:run1". A frame without a name uses the
  // text of its rectangle instead.
  std::string systemKey = (source->parent && source->parent->key ? *source->parent->key : std::string()) + ":" +
                          (source->name ? *source->name : source->frame->toString());
  std::string k = cache().generateKey(systemKey, key, unique);
  if (rt::Ref<BkGraphic> cached = cache().get(k)) return cached;
  rt::Ref<display::BitmapData> bitmap = source->paint();
  rt::Ref<BkGraphic> graphic = createGraphic(bitmap, k, unique, cache_);
  rt::Ref<BkImageFrame> image = BkImageFrame::fromGraphic(graphic);
  // The painted graphic has one image frame; it takes the source frame's name so that it can still
  // be recognised.
  if (image && !image->frames.empty()) image->frames[0]->name = source->name;
  return graphic;
}

rt::Ref<BkGraphic> BkGraphic::fromFrames(const rt::Ref<BkFramesCollection>& source, bool unique, BkGraphicKey key) {
  return fromGraphic(source->parent, unique, std::move(key));
}

rt::Ref<BkGraphic> BkGraphic::fromGraphic(const rt::Ref<BkGraphic>& source, bool unique, BkGraphicKey key) {
  // Without unique the source itself is returned and the key is ignored.
  if (!unique) return source;
  std::string k = cache().generateKey(source->key, key, true);
  rt::Ref<BkGraphic> graphic = createGraphic(source->bitmap, k, true);
  graphic->unique = true;
  graphic->assetsClass = source->assetsClass;
  graphic->assetsKey = source->assetsKey;
  cache().addGraphic(graphic);
  return graphic;
}

rt::Ref<BkGraphic> BkGraphic::fromRectangle(int32_t width, int32_t height, uint32_t color, bool unique, BkGraphicKey key) {
  std::string k = cache().generateKey(rectangleKey(width, height, color), key, unique);
  if (rt::Ref<BkGraphic> cached = cache().get(k)) return cached;
  auto bitmap = rt::make<display::BitmapData>(width, height, true, color);
  return createGraphic(bitmap, k);
}

void BkGraphic::undump() {
  rt::Ref<display::BitmapData> reloaded = getBitmapFromSystem();
  // If nothing can be fetched the present bitmap stays, and the dumped mark is cleared all the
  // same.
  if (reloaded) set_bitmap(reloaded);
  isDumped = false;
}

void BkGraphic::onContext() {
  if (isDumped) undump();
}

void BkGraphic::onAssetsReload() {
  if (get_canBeDumped()) undump();
}

void BkGraphic::destroy() {
  if (bitmap) bitmap->dispose();
  destroyed_ = true;
  // Null here also stops the shader factory from being asked again.
  set_shader(nullptr);
  key.reset();
  assetsKey.reset();
  assetsClass = nullptr;
  _imageFrame = nullptr;
  for (const BkFrameCollectionType& type : frameCollectionTypes) {
    auto found = frameCollections.find(type);
    if (found == frameCollections.end()) continue;
    BkFramesCollectionList list = found->second;  // a collection's destroy must not shrink what we walk
    for (auto& collection : list) {
      if (collection) collection->destroy();
    }
    found->second.clear();
  }
  // Dropping the lists breaks the graphic/collection cycle; the collections
  // themselves live on while something else holds them.
  frameCollections.clear();
  frameCollectionTypes.clear();
}

void BkGraphic::addFrameCollection(const rt::Ref<BkFramesCollection>& collection) {
  if (collection && collection->type) getFramesCollections(*collection->type).push_back(collection);
}

BkFramesCollectionList& BkGraphic::getFramesCollections(const BkFrameCollectionType& type) {
  return frameCollections[type];
}

rt::Ref<BkFrame> BkGraphic::getEmptyFrame(const rt::Ref<BkPoint>& size) {
  auto frame = rt::make<BkFrame>(rt::refOf(this));
  frame->type = BkFrame::EMPTY;
  frame->set_frame(BkRect::get());
  // The size is copied before putWeak gives the point up, so the frame keeps its own numbers.
  frame->sourceSize->set(size->x(), size->y());
  size->putWeak();
  return frame;
}

rt::Ref<display::BitmapData> BkGraphic::getBitmapFromSystem() const {
  rt::Ref<display::BitmapData> result;
  // The bitmap class wins when both origins are set. With neither, the result is null and undump()
  // keeps what it has.
  if (assetsClass) {
    result = assetsClass->create(0, 0);
  } else if (assetsKey) {
    result = BkAssets::getBitmapData(*assetsKey);
  }
  // A unique graphic gets its own copy, so drawing into it does not change the asset's bitmap.
  if (result && unique) result = result->clone();
  return result;
}

int32_t BkGraphic::set_useCount(int32_t value) {
  if (value <= 0 && _destroyOnNoUse && !persist) {
    // The count is written after the removal, so the object must outlive it.
    rt::Ref<BkGraphic> self = rt::refOf(this);  // the cache may hold the last reference
    cache().remove(self);
  }
  _useCount = value;
  return value;
}

bool BkGraphic::set_destroyOnNoUse(bool value) {
  // A graphic without a key is left alone, as it was not registered under one.
  if (value && _useCount <= 0 && key && !persist) {
    rt::Ref<BkGraphic> self = rt::refOf(this);
    cache().remove(self);
  }
  _destroyOnNoUse = value;
  return value;
}

rt::Ref<BkImageFrame> BkGraphic::get_imageFrame() {
  // Made on first use with the width and height of that moment, then kept until destroy().
  if (!_imageFrame) {
    _imageFrame = BkImageFrame::fromRectangle(rt::refOf(this), BkRect::get(0, 0, width, height));
  }
  return _imageFrame;
}

rt::Ref<BkFramesCollection> BkGraphic::get_atlasFrames() {
  for (const auto& collection : getFramesCollections(BkFrameCollectionType::ATLAS)) {
    // Empty entries and collections without a border are passed over; both border axes must be
    // within EPSILON of zero.
    if (!collection || !collection->border) continue;
    if (std::abs(collection->border->x()) <= BkFramesCollection::EPSILON &&
        std::abs(collection->border->y()) <= BkFramesCollection::EPSILON) {
      return collection;
    }
  }
  return nullptr;
}

const rt::Ref<display::BitmapData>& BkGraphic::set_bitmap(const rt::Ref<display::BitmapData>& value) {
  if (value) {
    // A cached graphic is found again by its new bitmap, no longer by its old one.
    const bool cached = key && BkG::bitmap && BkG::bitmap->get(key).get() == this;
    // The old bitmap must be forgotten before it is replaced, while its pointer is still at hand;
    // the new one is noted once the fields below hold it.
    if (cached && bitmap) BkG::bitmap->forgetBitmapOf(bitmap.get(), *key);
    bitmap = value;
    width = value->width();
    height = value->height();
    if (cached) BkG::bitmap->noteBitmapOf(*this);
  }
  return value;
}

}  // namespace brindlekit
