#pragma once
// The single frame that covers a whole image, or one region of it.
// Made once per graphic and region, then found again by region.
#include "brindlekit/graphics/BkGraphicAsset.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"

namespace brindlekit {

class BkImageFrame : public BkFramesCollection {
 public:
  explicit BkImageFrame(rt::Ref<BkGraphic> parent, rt::Ref<BkPoint> border = nullptr);

  // Null when the graphic is null. A null region means the whole graphic; a
  // region of width or height 0 reaches to the graphic's right or bottom edge.
  // The region is taken over (returned to its pool when not kept).
  static rt::Ref<BkImageFrame> fromGraphic(const rt::Ref<BkGraphic>& graphic, rt::Ref<BkRect> region = nullptr);
  static rt::Ref<BkImageFrame> fromRectangle(const BkGraphicAsset& source, rt::Ref<BkRect> region);
  // A collection whose one frame is empty and of the given size.
  static rt::Ref<BkImageFrame> fromEmpty(const rt::Ref<BkGraphic>& graphic, const rt::Ref<BkRect>& size);
  // The graphic's image collection of that region and a zero border, or null.
  static rt::Ref<BkImageFrame> findFrame(const rt::Ref<BkGraphic>& graphic, const rt::Ref<BkRect>& region);

  // The only frame, or null.
  rt::Ref<BkFrame> get_frame() const { return frames.empty() ? nullptr : frames[0]; }
  rt::Ref<BkFramesCollection> addBorder(const rt::Ref<BkPoint>& border) override;
  void destroy() override;
};

}  // namespace brindlekit
