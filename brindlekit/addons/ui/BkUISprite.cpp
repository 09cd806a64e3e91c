/*
 * Resizes a sprite by swapping in a scaled copy of its source image. loadGraphic records the
 * source's key in _originalKey, and resize asks for a copy of that source and loads it through the
 * base class, so the recorded key survives repeated resizes. An image must therefore be loaded
 * before a resize can change the picture.
 */
#include "brindlekit/addons/ui/BkUISprite.h"

#include "brindlekit/addons/ui/BkUI.h"

#include <cmath>

#include "brindlekit/addons/ui/BkUIScaledImages.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/math/BkPoint.h"

namespace brindlekit {

BkUISprite::BkUISprite(double x, double y, BkGraphicAsset simpleGraphic) : BkSprite(x, y, std::move(simpleGraphic)) {}

BkSprite& BkUISprite::loadGraphic(const BkGraphicAsset& asset, bool animated, int32_t frameWidth, int32_t frameHeight,
                                  bool unique, BkGraphicKey key) {
  BkSprite::loadGraphic(asset, animated, frameWidth, frameHeight, unique, key);
  // The asset key is preferred to the cache key; with neither, the key is empty and resize leaves
  // the picture alone.
  if (graphic) _originalKey = graphic->assetsKey.value_or(graphic->key.value_or(std::string()));
  return *this;
}

BkSprite& BkUISprite::loadFromScaledGraphic(const BkGraphicAsset& asset, bool animated, int32_t frameWidth,
                                            int32_t frameHeight, bool unique, BkGraphicKey key) {
  return BkSprite::loadGraphic(asset, animated, frameWidth, frameHeight, unique, key);
}

void BkUISprite::loadGraphicAtScale(const BkGraphicAsset& asset, double width, double height) {
  loadGraphic(asset);
  resize(width, height);
}

void BkUISprite::resize(double width, double height) {
  // Measured before the picture changes, since the anchor step needs the difference.
  const double oldWidth = get_width();
  const double oldHeight = get_height();
  if (resize_ratio > 0 && std::abs(width / height - resize_ratio) > 0.0001) {
    if (resize_ratio_axis == RESIZE_RATIO_Y) {
      // With a ratio of 2, a request for 200 × 50 becomes 200 × 100.
      height = width * (1 / resize_ratio);
    } else {
      width = height * (1 / resize_ratio);
    }
  }
  if (!_originalKey.empty()) {
    const std::string scaledKey = BkUIScaledImages::load(_originalKey, width, height, true);
    if (!scaledKey.empty()) BkSprite::loadGraphic(scaledKey);
  }
  if (resize_point) {
    // An anchor of 0.5 keeps the middle still: growing from 100 to 140 moves x left by 20. The
    // real new size is used, so a failed load causes no shift.
    set_x(x - (get_width() - oldWidth) * resize_point->x());
    set_y(y - (get_height() - oldHeight) * resize_point->y());
  }
}

void BkUISprite::recycle(const rt::Dynamic&) { recycled = true; }

void BkUISprite::destroy() {
  // Focus is given up while the sprite is still whole, before the base class tears it down.
  BkUI::releaseFocusEverywhere(*this);
  ptr_owner = nullptr;
  BkSprite::destroy();
}

double BkUISprite::set_resize_ratio(double ratio) {
  resize_ratio = ratio;
  return resize_ratio;
}

const rt::Ref<BkPoint>& BkUISprite::set_resize_point(const rt::Ref<BkPoint>& point) {
  // Stores a point made from the coordinates, not the caller's object; null leaves the current
  // anchor in place.
  if (point) resize_point = BkPoint::get(point->x(), point->y());
  return resize_point;
}

}  // namespace brindlekit
