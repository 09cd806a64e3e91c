/*
 * Supplies pictures of a source image at a given pixel size and hands back their cache keys, not
 * the pictures. A request is reduced to whole pixels and a key; a cached key is returned at once,
 * otherwise the source is looked up, scaled and added under that key. An empty string means no
 * picture could be made.
 */
#include "brindlekit/addons/ui/BkUIScaledImages.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"

namespace brindlekit {

std::string BkUIScaledImages::keyOf(const std::string& sourceKey, int width, int height) {
  return sourceKey + "_" + std::to_string(width) + "x" + std::to_string(height);
}

std::string BkUIScaledImages::load(const std::string& sourceKey, double width, double height, bool smooth) {
  // NaN and negative sizes give the smallest picture rather than a failure.
  const int w = std::isfinite(width) ? std::clamp(static_cast<int>(width), 1, 8192) : 1;
  const int h = std::isfinite(height) ? std::clamp(static_cast<int>(height), 1, 8192) : 1;
  // Built from the clamped sizes, so 99.7 × 40.2 and 99 × 40 share the key ending in "_99x40".
  const std::string key = keyOf(sourceKey, w, h);
  if (!BkG::bitmap) return std::string();
  if (BkG::bitmap->checkCache(key)) return key;
  rt::Ref<display::BitmapData> source;
  // The graphics cache is asked before the assets, so a picture that exists only there can be
  // scaled too.
  if (rt::Ref<BkGraphic> cached = BkG::bitmap->get(sourceKey)) source = cached->bitmap;
  if (!source) source = BkAssets::getBitmapData(sourceKey);
  // Keeps zero out of the two divisions below.
  if (!source || source->width() <= 0 || source->height() <= 0) return std::string();
  BkG::bitmap->add(U::scaledCopy(*source, w, h, static_cast<double>(w) / source->width(),
                                 static_cast<double>(h) / source->height(), smooth),
                   false, key);
  return key;
}

}  // namespace brindlekit
