#pragma once
// Graphic arguments of calls made by name: a graphic source is a cached
// graphic, a bitmap or an asset id; a frame collection type is its index for
// the types without arguments and the user name (a string) for `USER`.
#include <optional>
#include <string>

#include "brindlekit/graphics/BkBitmapClassByName.h"
#include "brindlekit/graphics/BkGraphicAsset.h"
#include "brindlekit/graphics/frames/BkFrameCollectionType.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "runtime/Error.h"

namespace brindlekit::reflection_args {

inline BkGraphicAsset graphicSource(rt::Args args, size_t i) {
  if (!given(args, i)) return BkGraphicAsset();
  if (args[i].isString()) return BkGraphicAsset(rt::fromDynamic<std::string>(args[i]));
  if (args[i].isClass()) return BkGraphicAsset(BkBitmapClassByName::of(args[i]));
  if (auto graphic = dynamic_cast<BkGraphic*>(args[i].asInstance().get())) return BkGraphicAsset(rt::refOf(graphic));
  return BkGraphicAsset(object<display::BitmapData>(args, i));
}

// A graphic source as a value by name: its asset id, graphic, bitmap or
// bitmap class (when that is a registered class); null for none.
inline rt::Dynamic graphicSourceValue(const BkGraphicAsset& asset) {
  if (asset.assetKey) return rt::Dynamic(*asset.assetKey);
  if (asset.graphic) return rt::Dynamic(asset.graphic);
  if (asset.bitmap) return rt::Dynamic(asset.bitmap);
  return BkBitmapClassByName::valueOf(asset.bitmapClass);
}

inline std::optional<std::string> optionalText(rt::Args args, size_t i) {
  return given(args, i) ? std::optional<std::string>(rt::fromDynamic<std::string>(args[i])) : std::nullopt;
}

inline rt::Dynamic collectionTypeValue(const BkFrameCollectionType& type) {
  if (type.kind() == BkFrameCollectionType::Kind::USER) return rt::Dynamic(type.userName());
  return rt::Dynamic(type.index());
}

inline rt::Dynamic collectionTypeValue(const std::optional<BkFrameCollectionType>& type) {
  return type ? collectionTypeValue(*type) : rt::Dynamic();
}

inline std::optional<BkFrameCollectionType> collectionType(const rt::Dynamic& value) {
  if (value.isNull()) return std::nullopt;
  if (value.isString()) return BkFrameCollectionType::USER(value.asString());
  static const char* names[] = {"IMAGE", "TILES", "ATLAS", "FONT", "USER", "FILTER"};
  const int32_t index = rt::fromDynamic<int32_t>(value);
  if (index < 0 || index > 5 || index == 4) throw rt::Error("Not a frame collection type: " + value.toString());
  return BkFrameCollectionType::byName(names[index]);
}

}  // namespace brindlekit::reflection_args
