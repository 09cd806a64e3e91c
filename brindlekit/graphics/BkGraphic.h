#pragma once
// One texture of the engine: a bitmap, the key it is cached under, the number
// of objects using it and the frame collections cut from it. Two objects that
// load the same image share one BkGraphic and so one bitmap.
//
// Graphics and their frame collections point at each other (a collection's
// parent is its graphic); destroy() drops the graphic's side of that cycle.
// The cache in BkG::bitmap destroys every graphic it lets go of.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "brindlekit/graphics/BkBitmapClass.h"
#include "brindlekit/graphics/frames/BkFrameCollectionType.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"

namespace display {
class BitmapData;
}

namespace brindlekit {

class BkFrame;
class BkFramesCollection;
class BkImageFrame;
class BkPoint;

using BkGraphicKey = std::optional<std::string>;
using BkFramesCollectionList = std::vector<rt::Ref<BkFramesCollection>>;

class BkGraphic : public rt::Object, public IBkDestroyable {
 public:
  // The value a new graphic's persist takes when none is given.
  static bool defaultPersist;
  // Makes each graphic's default tile-mode shader. The draw items install it;
  // until then graphics carry no shader.
  static std::function<rt::Ref<rt::Object>()> shaderFactory;

  // The graphic's shader, made by the factory when first asked for: most
  // graphics (labels, cached pictures) are never drawn through one.
  const rt::Ref<rt::Object>& get_shader() const;
  const rt::Ref<rt::Object>& set_shader(const rt::Ref<rt::Object>& value);

  BkGraphic(BkGraphicKey key, rt::Ref<display::BitmapData> bitmap, std::optional<bool> persist = std::nullopt);
  ~BkGraphic() override;

  // --- factories: look a graphic up in the cache or create and register it ---
  static rt::Ref<BkGraphic> fromAssetKey(const std::string& source, bool unique = false, BkGraphicKey key = std::nullopt,
                                         bool cache = true);
  static rt::Ref<BkGraphic> fromClass(const BkBitmapClassRef& source, bool unique = false, BkGraphicKey key = std::nullopt,
                                      bool cache = true);
  static rt::Ref<BkGraphic> fromBitmapData(const rt::Ref<display::BitmapData>& source, bool unique = false,
                                           BkGraphicKey key = std::nullopt, bool cache = true);
  static rt::Ref<BkGraphic> fromFrame(const rt::Ref<BkFrame>& source, bool unique = false, BkGraphicKey key = std::nullopt,
                                      bool cache = true);
  static rt::Ref<BkGraphic> fromFrames(const rt::Ref<BkFramesCollection>& source, bool unique = false,
                                       BkGraphicKey key = std::nullopt);
  static rt::Ref<BkGraphic> fromGraphic(const rt::Ref<BkGraphic>& source, bool unique = false,
                                        BkGraphicKey key = std::nullopt);
  static rt::Ref<BkGraphic> fromRectangle(int32_t width, int32_t height, uint32_t color, bool unique = false,
                                          BkGraphicKey key = std::nullopt);
  static rt::Ref<display::BitmapData> getBitmap(const rt::Ref<display::BitmapData>& bitmap, bool unique = false);
  static rt::Ref<BkGraphic> createGraphic(const rt::Ref<display::BitmapData>& bitmap, BkGraphicKey key, bool unique = false,
                                          bool cache = true);
  // The system key of fromRectangle: "WxH:<colour as a signed 32-bit number>".
  static std::string rectangleKey(int32_t width, int32_t height, uint32_t color);

  // --- instance operations ---
  void dump() {}
  void undump();
  void onContext();
  void onAssetsReload();
  void destroy() override;
  void addFrameCollection(const rt::Ref<BkFramesCollection>& collection);
  // The live list of collections of that type, created empty when missing.
  BkFramesCollectionList& getFramesCollections(const BkFrameCollectionType& type);
  rt::Ref<BkFrame> getEmptyFrame(const rt::Ref<BkPoint>& size);
  rt::Ref<display::BitmapData> getBitmapFromSystem() const;

  bool get_canBeDumped() const { return assetsClass != nullptr || assetsKey.has_value(); }
  int32_t get_useCount() const { return _useCount; }
  int32_t set_useCount(int32_t value);
  bool get_destroyOnNoUse() const { return _destroyOnNoUse; }
  bool set_destroyOnNoUse(bool value);
  rt::Ref<BkImageFrame> get_imageFrame();
  // The image frame when get_imageFrame has made it; null before.
  const rt::Ref<BkImageFrame>& madeImageFrame() const { return _imageFrame; }
  // The first atlas collection of this graphic with a zero border, or null.
  rt::Ref<BkFramesCollection> get_atlasFrames();
  const rt::Ref<display::BitmapData>& get_bitmap() const { return bitmap; }
  const rt::Ref<display::BitmapData>& set_bitmap(const rt::Ref<display::BitmapData>& value);
  // Whether destroy() has run: a destroyed graphic's bitmap is disposed and
  // must not be drawn.
  bool isDestroyed() const { return destroyed_; }

  BkGraphicKey key;
  rt::Ref<display::BitmapData> bitmap;
  int32_t width = 0;
  int32_t height = 0;
  BkGraphicKey assetsKey;
  BkBitmapClassRef assetsClass;
  bool persist = false;
  bool isDumped = false;
  // Null after destroy (frameCollectionsLive false).
  std::unordered_map<BkFrameCollectionType, BkFramesCollectionList, BkFrameCollectionType::Hash> frameCollections;
  std::vector<BkFrameCollectionType> frameCollectionTypes;
  bool unique = false;

 private:
  mutable rt::Ref<rt::Object> _shader;
  mutable bool _shaderAsked = false;  // made (or set, or destroyed): the factory is not asked again
  rt::Ref<BkImageFrame> _imageFrame;
  int32_t _useCount = 0;
  bool _destroyOnNoUse = true;
  bool destroyed_ = false;
};

}  // namespace brindlekit
