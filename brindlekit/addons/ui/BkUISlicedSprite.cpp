/*
 * Shows an image painted to size by the nine-slice rule. The constructor only stores the settings;
 * construct does the first resize. A resize builds a key from image, slice lines and size, paints
 * and caches the picture if that key is new, then loads it by key.
 */
#include "brindlekit/addons/ui/BkUISlicedSprite.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUISlice9Painter.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"

namespace brindlekit {

BkUISlicedSprite::BkUISlicedSprite(double x, double y, std::string imageId, std::vector<int32_t> sliceLines,
                                   double width, double height)
    : BkUISprite(x, y), image(std::move(imageId)), slices(std::move(sliceLines)), initialWidth_(width),
      initialHeight_(height) {}

void BkUISlicedSprite::construct() {
  BkUISprite::construct();
  resize(initialWidth_, initialHeight_);
}

// Replaces the base resize, so the ratio and the anchor point are not applied here.
void BkUISlicedSprite::resize(double width, double height) {
  const int32_t w = std::isfinite(width) ? std::clamp(static_cast<int32_t>(width), 1, 8192) : 1;
  const int32_t h = std::isfinite(height) ? std::clamp(static_cast<int32_t>(height), 1, 8192) : 1;
  std::string key = image + "_";
  for (size_t i = 0; i < slices.size(); ++i) key += (i ? "," : "") + std::to_string(slices[i]);
  key += "_" + std::to_string(w) + "x" + std::to_string(h);
  if (!BkG::bitmap || !BkG::bitmap->checkCache(key)) {
    rt::Ref<display::BitmapData> source = BkAssets::getBitmapData(image);
    // Without a source image the sprite keeps the picture it had.
    if (!source) return;
    rt::Ref<display::BitmapData> painted = BkUISlice9Painter::paint(*source, w, h, slices);
    if (BkG::bitmap) BkG::bitmap->add(painted, false, key);
  }
  // This loader leaves _originalKey alone, so a painted picture is not taken for the source.
  loadFromScaledGraphic(key);
}

}  // namespace brindlekit
