#pragma once
// A small process-wide cache of scratch bitmaps: users hand a bitmap back after use
// and take one again later, so a bitmap of a suitable size is reused instead of
// allocated. The pool keeps at most `maxLength` bitmaps; when full, the one handed
// back longest ago is disposed to make room. Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "display/BitmapData.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkBitmapDataPool {
 public:
  BkBitmapDataPool() = delete;

  // The most recently returned bitmap with the same transparency that is at least
  // (with `exactSize`: exactly) the asked size; its top-left width x height is filled
  // with the colour when one is given, the rest is left as it was. Without a match, a
  // new bitmap of the asked size filled with the colour (opaque white without one).
  static rt::Ref<display::BitmapData> get(int32_t width, int32_t height, bool transparent = true,
                                          std::optional<uint32_t> fillColor = std::nullopt, bool exactSize = false);
  // Takes a bitmap the caller no longer uses; null and bitmaps already pooled are ignored.
  static void put(const rt::Ref<display::BitmapData>& bitmap);
  // Disposes every pooled bitmap.
  static void clear();
  // Disposes the oldest bitmaps beyond the new maximum.
  static int32_t set_maxLength(int32_t value);
  static int32_t get_maxLength() { return maxLength_; }
  static int32_t get_length() { return static_cast<int32_t>(pooled_.size()); }

 private:
  static void evictOldest();

  static int32_t maxLength_;
  // Oldest first, newest last.
  static std::vector<rt::Ref<display::BitmapData>> pooled_;
};

}  // namespace brindlekit
