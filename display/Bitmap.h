/*
 * Hands its pixels and smoothing choice to drawing code through two DisplayObject overrides that
 * read the public fields at each call.
 */
#pragma once

#include "display/BitmapData.h"
#include "display/DisplayObject.h"

namespace display {

// Shows a BitmapData at its origin.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(rt::Ref<BitmapData> bitmapData = nullptr, bool smoothing = false)
      : bitmapData(std::move(bitmapData)), smoothing(smoothing) {}

  rt::Ref<BitmapData> bitmapData;
  bool smoothing;

  // Null when no bitmapData is set; the pointer is borrowed and adds no reference.
  const BitmapData* drawnBitmap() const override { return bitmapData.get(); }
  bool drawnBitmapSmoothing() const override { return smoothing; }
};

}  // namespace display
