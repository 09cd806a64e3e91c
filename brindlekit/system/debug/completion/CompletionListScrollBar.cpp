/*
 * Draws the scroll bar as two bitmaps, a full-size track and a one-pixel-tall handle that
 * updateHandle stretches and moves. Since the handle is one pixel tall, its vertical scale equals
 * its length in pixels.
 */
#include "brindlekit/system/debug/completion/CompletionListScrollBar.h"

#include <algorithm>
#include <cmath>

namespace brindlekit {

CompletionListScrollBar::CompletionListScrollBar(int32_t x, int32_t y, int32_t width, int32_t height) {
  setX(x);
  setY(y);
  track_ = rt::make<display::Bitmap>(rt::make<display::BitmapData>(width, height, true, BG_COLOR));
  addChild(track_);
  handle = rt::make<display::Bitmap>(rt::make<display::BitmapData>(width, 1, true, HANDLE_COLOR));
  addChild(handle);
}

void CompletionListScrollBar::updateHandle(int32_t firstVisible, int32_t itemCount, int32_t rowCount) {
  const double track = track_->bitmapData->height() * track_->scaleY();
  // On a track of 100 with 50 items and 10 rows, each item takes 2 pixels and the handle 20;
  // firstVisible 45 asks for 90 and is held at 80.
  const double perItem = track / itemCount;
  const double length = perItem * rowCount;
  // No candidates give no number; the handle then keeps no height.
  handle->setScaleY(std::isnan(length) ? length : std::min(length, track));
  double top = perItem * firstVisible;
  const double shown = std::isnan(handle->scaleY()) ? 0 : handle->scaleY();
  top = std::min(std::max(top, 0.0), track - shown);
  handle->setY(std::isnan(top) ? 0 : top);
}

}  // namespace brindlekit
