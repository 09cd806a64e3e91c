#pragma once
// What the graphic cache accepts as a source: a cached graphic, a bitmap, a
// bitmap class or an asset id. Implicit constructors let callers pass any of
// them where a graphic source is expected.
#include <optional>
#include <string>

#include "brindlekit/graphics/BkBitmapClass.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "display/BitmapData.h"
#include "runtime/Object.h"

namespace brindlekit {

struct BkGraphicAsset {
  rt::Ref<BkGraphic> graphic;
  rt::Ref<display::BitmapData> bitmap;
  BkBitmapClassRef bitmapClass;
  std::optional<std::string> assetKey;

  BkGraphicAsset() = default;
  BkGraphicAsset(std::nullptr_t) {}
  BkGraphicAsset(rt::Ref<BkGraphic> g) : graphic(std::move(g)) {}
  BkGraphicAsset(rt::Ref<display::BitmapData> b) : bitmap(std::move(b)) {}
  BkGraphicAsset(BkBitmapClassRef c) : bitmapClass(std::move(c)) {}
  BkGraphicAsset(std::string key) : assetKey(std::move(key)) {}
  BkGraphicAsset(const char* key) : assetKey(key ? std::optional<std::string>(key) : std::nullopt) {}

  bool isNull() const { return !graphic && !bitmap && !bitmapClass && !assetKey; }
};

}  // namespace brindlekit
