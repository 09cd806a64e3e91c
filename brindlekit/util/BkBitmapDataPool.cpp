/*
 * Keeps returned bitmaps in one static vector ordered by age: put appends at the back, get
 * searches from the back, and evictOldest disposes from the front. A bitmap that get hands out
 * leaves the vector, so the pool holds no reference to it until put receives it again. The length
 * limit is enforced in put and set_maxLength.
 */
#include "brindlekit/util/BkBitmapDataPool.h"

#include <algorithm>

#include "display/geom/Rectangle.h"

namespace brindlekit {

int32_t BkBitmapDataPool::maxLength_ = 8;
std::vector<rt::Ref<display::BitmapData>> BkBitmapDataPool::pooled_;

rt::Ref<display::BitmapData> BkBitmapDataPool::get(int32_t width, int32_t height, bool transparent,
                                                   std::optional<uint32_t> fillColor, bool exactSize) {
  // The first fit from the back wins, not the tightest: a 16x16 request can receive a 512x512
  // bitmap.
  for (auto it = pooled_.rbegin(); it != pooled_.rend(); ++it) {
    const display::BitmapData& candidate = **it;
    const bool fits = candidate.transparent() == transparent && candidate.width() >= width &&
                      candidate.height() >= height &&
                      (!exactSize || (candidate.width() == width && candidate.height() == height));
    if (!fits) continue;
    rt::Ref<display::BitmapData> found = *it;
    // A reverse iterator's base() lies one element past its own, hence the std::next; found
    // already holds the reference that the erase drops.
    pooled_.erase(std::next(it).base());
    if (fillColor) found->fillRect(display::Rectangle(0, 0, width, height), *fillColor);
    return found;
  }
  return rt::make<display::BitmapData>(width, height, transparent, fillColor.value_or(0xFFFFFFFFu));
}

void BkBitmapDataPool::put(const rt::Ref<display::BitmapData>& bitmap) {
  // A null or already pooled bitmap would later be handed out twice.
  if (!bitmap || std::find(pooled_.begin(), pooled_.end(), bitmap) != pooled_.end()) return;
  if (get_length() >= maxLength_) evictOldest();
  // With no room at all, the bitmap is not kept.
  if (maxLength_ <= 0) {
    bitmap->dispose();
    return;
  }
  pooled_.push_back(bitmap);
}

void BkBitmapDataPool::evictOldest() {
  if (pooled_.empty()) return;
  pooled_.front()->dispose();
  pooled_.erase(pooled_.begin());
}

void BkBitmapDataPool::clear() {
  for (auto& bitmap : pooled_) bitmap->dispose();
  pooled_.clear();
}

int32_t BkBitmapDataPool::set_maxLength(int32_t value) {
  // The loop compares with at least 0 because evictOldest does nothing on an empty pool, so a
  // limit of -1 would never be reached.
  if (value != maxLength_) {
    while (get_length() > std::max(value, 0)) evictOldest();
    maxLength_ = value;
  }
  return maxLength_;
}

}  // namespace brindlekit
