#pragma once
// A frame collection of exactly one frame: a whole image, a region of it, a
// copy of another collection's frame, or an empty frame of a given size.
// Collections are cached on their graphic under the IMAGE type, and every
// factory returns an equal cached one before it makes a new one.
//
// Rectangles and borders count as equal within BkFramesCollection::EPSILON.
#include "brindlekit/graphics/BkGraphicAsset.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"

namespace brindlekit {

class BkImageFrame : public BkFramesCollection {
 public:
  explicit BkImageFrame(rt::Ref<BkGraphic> parent, rt::Ref<BkPoint> border = nullptr);

  // The whole image of a cached graphic made from the source.
  static rt::Ref<BkImageFrame> fromImage(const BkGraphicAsset& source);
  static rt::Ref<BkImageFrame> fromRectangle(const BkGraphicAsset& source, rt::Ref<BkRect> region = nullptr);
  // Null when the graphic is null. A null region means the whole graphic; a
  // region of width or height 0 reaches to the graphic's right or bottom edge
  // (the region is changed so), and a region past the image is clamped. The
  // region is taken over (returned to its pool when not kept).
  static rt::Ref<BkImageFrame> fromGraphic(const rt::Ref<BkGraphic>& graphic, rt::Ref<BkRect> region = nullptr);
  // The same region of the same graphic; name, offset and turns are not kept.
  static rt::Ref<BkImageFrame> fromFrame(const rt::Ref<BkFrame>& frame);
  // One empty frame of the size's width and height; null without either.
  static rt::Ref<BkImageFrame> fromEmptyFrame(const rt::Ref<BkGraphic>& graphic, const rt::Ref<BkRect>& size);
  // The graphic's collection of that region and border (zero when null)
  // holding a frame that is not empty, or null. Changes neither argument.
  static rt::Ref<BkImageFrame> findFrame(const rt::Ref<BkGraphic>& graphic, const rt::Ref<BkRect>& region,
                                         const rt::Ref<BkPoint>& border = nullptr);
  // The graphic's collection holding an empty frame of exactly that width
  // and height, or null.
  static rt::Ref<BkImageFrame> findEmptyFrame(const rt::Ref<BkGraphic>& graphic, const rt::Ref<BkRect>& size);
  // A copy of the image (or of its region) with border pixels added around
  // it, cached under the source's key with the region and border appended;
  // the collection on it carries the border. Null for no graphic.
  static rt::Ref<BkImageFrame> fromBitmapAddSpacesAndBorders(const BkGraphicAsset& source,
                                                             const rt::Ref<BkPoint>& border = nullptr,
                                                             const rt::Ref<BkRect>& region = nullptr);
  // As above from the frame's picture, painted anew on every call.
  static rt::Ref<BkImageFrame> fromFrameAddSpacesAndBorders(const rt::Ref<BkFrame>& frame,
                                                            const rt::Ref<BkPoint>& border = nullptr);

  // Whether the frame has that rectangle and the collection that border (a
  // null border counts as zero).
  bool equals(const rt::Ref<BkRect>& region, const rt::Ref<BkPoint>& border) const;

  // The only frame, or null.
  rt::Ref<BkFrame> get_frame() const { return frames.empty() ? nullptr : frames[0]; }
  // The cached collection of this frame shaved by the border, with the two
  // borders added up; made when there is none yet. A weak border goes back
  // to its pool.
  rt::Ref<BkFramesCollection> addBorder(const rt::Ref<BkPoint>& border) override;
  void destroy() override;

  // "brindlekit.graphics.frames.BkImageFrame", after the base collection.
  static void registerClass();
};

}  // namespace brindlekit
