#pragma once
// The engine's graphic cache, reached as BkG::bitmap: maps a text key to a
// cached BkGraphic so that an image several sprites show is loaded once.
// It also makes the keys graphics are cached under, frees graphics nothing
// uses when a state ends and lets graphics reload their pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/BkGraphicAsset.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkFrame;
class BkPoint;
class BkRect;

class BitmapFrontEnd : public rt::Object {
 public:
  BitmapFrontEnd();
  // Destroys every graphic still cached, which breaks the graphic/collection
  // cycles so nothing outlives the cache.
  ~BitmapFrontEnd() override;

  rt::Ref<BkGraphic> add(const BkGraphicAsset& source, bool unique = false, BkGraphicKey key = std::nullopt);
  rt::Ref<BkGraphic> create(int32_t width, int32_t height, uint32_t color, bool unique = false,
                            BkGraphicKey key = std::nullopt);
  rt::Ref<BkGraphic> get(const BkGraphicKey& key) const;
  bool checkCache(const BkGraphicKey& key) const { return get(key) != nullptr; }
  const rt::Ref<BkGraphic>& addGraphic(const rt::Ref<BkGraphic>& graphic);

  // A key the bitmap is cached under, found through an index, not a walk
  // over the cache.
  BkGraphicKey findKeyForBitmap(const rt::Ref<display::BitmapData>& bitmap) const;
  // Keep that index true when a cached graphic takes another bitmap.
  void noteBitmapOf(const BkGraphic& graphic);
  void forgetBitmapOf(const display::BitmapData* bitmap, const std::string& key);
  static std::string getKeyForClass(const BkBitmapClassRef& source) { return source ? source->name : std::string(); }
  std::string generateKey(const BkGraphicKey& systemKey, const BkGraphicKey& userKey, bool unique = false);
  std::string getUniqueKey(BkGraphicKey baseKey = std::nullopt);
  static std::string getKeyWithSpacesAndBorders(const std::string& key, const rt::Ref<BkPoint>& frameSize = nullptr,
                                                const rt::Ref<BkPoint>& frameSpacing = nullptr,
                                                const rt::Ref<BkPoint>& frameBorder = nullptr,
                                                const rt::Ref<BkRect>& region = nullptr);

  void removeKey(const BkGraphicKey& key);
  void remove(rt::Ref<BkGraphic> graphic);
  void removeByKey(const BkGraphicKey& key);
  void removeIfNoUse(const rt::Ref<BkGraphic>& graphic);
  void clearCache();
  void clearUnused();
  void reset();
  void dumpCache();
  void undumpCache();
  void onContext();
  void onAssetsReload();

  // Largest texture edge of the graphics context; 0 without one.
  int32_t get_maxTextureSize() const;
  // Frame of a cached, persistent 10x10 white image, made on first read.
  rt::Ref<BkFrame> get_whitePixel();

  int32_t lastUniqueKeyIndex() const { return _lastUniqueKeyIndex; }
  size_t size() const { return _cache.size(); }
  const std::unordered_map<std::string, rt::Ref<BkGraphic>>& cache() const { return _cache; }
  // The white pixel's frame when get_whitePixel has made it; null before.
  const rt::Ref<BkFrame>& madeWhitePixel() const { return _whitePixel; }

  // Makes the cache reachable by name; idempotent.
  static void registerClass();

 private:
  // A stable copy of the keys, so a walk may remove entries as it goes.
  std::vector<std::string> keySnapshot() const;

  std::unordered_map<std::string, rt::Ref<BkGraphic>> _cache;
  // Keys by the bitmap their graphic showed when it was cached or last took
  // a bitmap; read back only where the cache still agrees.
  std::unordered_multimap<const display::BitmapData*, std::string> _keysByBitmap;
  rt::Ref<BkFrame> _whitePixel;
  int32_t _lastUniqueKeyIndex = 0;
};

}  // namespace brindlekit
