#pragma once
// One link of an effect chain: takes a bitmap and returns a changed copy.
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "display/BitmapData.h"

namespace brindlekit {

class IBkEffect : public IBkDestroyable {
 public:
  // Only active effects are updated and applied.
  virtual bool get_active() const = 0;
  // Added to the drawing position after the effect was applied; may be null.
  virtual rt::Ref<BkPoint> get_offset() const = 0;
  virtual void update(double elapsed) = 0;
  // Consumes `bitmap` (it is disposed) and returns a new one.
  virtual rt::Ref<display::BitmapData> apply(const rt::Ref<display::BitmapData>& bitmap) = 0;
};

}  // namespace brindlekit
