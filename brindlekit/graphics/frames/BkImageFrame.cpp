/*
 * Finds or makes single-frame collections for a graphic, a region of it, an existing frame or an
 * empty size. The factories first search the graphic's IMAGE collections through findImage(), and
 * build a new collection when none matches. The bordered variants first make or fetch an enlarged
 * bitmap by key, wrap the whole of it, and then shave the border off again with addBorder().
 * Rectangles and points are pooled, so each path must either hand them to the new collection or
 * return them.
 */
#include "brindlekit/graphics/frames/BkImageFrame.h"

#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/util/BkBitmapDataUtil.h"

namespace brindlekit {

namespace {

// The tolerance itself still counts as equal; a NaN on either side never does.
bool near(double a, double b) { return std::abs(a - b) <= BkFramesCollection::EPSILON; }

bool sameRect(const BkRect& a, const BkRect& b) {
  return near(a.x, b.x) && near(a.y, b.y) && near(a.width, b.width) && near(a.height, b.height);
}

// A null border is a zero border.
bool sameBorder(const rt::Ref<BkPoint>& a, const rt::Ref<BkPoint>& b) {
  return near(a ? a->x() : 0, b ? b->x() : 0) && near(a ? a->y() : 0, b ? b->y() : 0);
}

bool isEmpty(const BkFrame& frame) { return frame.type == BkFrame::EMPTY; }

// Every live image collection of the graphic with a frame, in order.
template <class Visit>
rt::Ref<BkImageFrame> findImage(const rt::Ref<BkGraphic>& graphic, Visit matches) {
  if (!graphic) return nullptr;
  for (const auto& collection : graphic->getFramesCollections(BkFrameCollectionType::IMAGE)) {
    auto image = rt::dynamicCast<BkImageFrame>(collection);
    // A destroyed collection has lost its frame and must not be handed out again.
    if (!image || image->isDestroyed()) continue;
    rt::Ref<BkFrame> frame = image->get_frame();
    if (frame && matches(*image, *frame)) return image;
  }
  return nullptr;
}

}  // namespace

BkImageFrame::BkImageFrame(rt::Ref<BkGraphic> parent_, rt::Ref<BkPoint> border_)
    : BkFramesCollection(std::move(parent_), BkFrameCollectionType::IMAGE, std::move(border_)) {}

rt::Ref<BkImageFrame> BkImageFrame::findFrame(const rt::Ref<BkGraphic>& graphic, const rt::Ref<BkRect>& region,
                                              const rt::Ref<BkPoint>& border) {
  if (!region) return nullptr;
  // Empty frames are left out because they all carry a zero rectangle, which says nothing about
  // their size; findEmptyFrame() compares their source size instead.
  return findImage(graphic, [&](const BkImageFrame& image, const BkFrame& frame) {
    return !isEmpty(frame) && frame.frame && sameRect(*frame.frame, *region) && sameBorder(image.border, border);
  });
}

rt::Ref<BkImageFrame> BkImageFrame::findEmptyFrame(const rt::Ref<BkGraphic>& graphic, const rt::Ref<BkRect>& size) {
  if (!size) return nullptr;
  return findImage(graphic, [&](const BkImageFrame&, const BkFrame& frame) {
    return isEmpty(frame) && frame.sourceSize && frame.sourceSize->x() == size->width &&
           frame.sourceSize->y() == size->height;
  });
}

rt::Ref<BkImageFrame> BkImageFrame::fromImage(const BkGraphicAsset& source) {
  return fromGraphic(BkG::bitmap->add(source, false));
}

rt::Ref<BkImageFrame> BkImageFrame::fromRectangle(const BkGraphicAsset& source, rt::Ref<BkRect> region) {
  return fromGraphic(BkG::bitmap->add(source, false), std::move(region));
}

rt::Ref<BkImageFrame> BkImageFrame::fromGraphic(const rt::Ref<BkGraphic>& graphic, rt::Ref<BkRect> region) {
  if (!graphic) {
    // The region was handed over even though nothing is made, so a weak one is released here.
    if (region) region->putWeak();
    return nullptr;
  }
  // The region is completed before the lookup, so that asking twice for
  // "from here to the edges" finds the first collection instead of adding
  // another to the graphic on every call.
  if (!region) {
    region = BkRect::get(0, 0, graphic->width, graphic->height);
  } else {
    // With x 30 on a graphic 100 wide, a width of 0 becomes 70.
    if (region->width == 0) region->width = graphic->width - region->x;
    if (region->height == 0) region->height = graphic->height - region->y;
  }
  if (rt::Ref<BkImageFrame> existing = findFrame(graphic, region)) {
    // The cached frame has its own rectangle, so the region is done with; the caller must not
    // touch it after this call.
    region->put();
    return existing;
  }
  auto image = rt::make<BkImageFrame>(graphic);
  region->_weak = false;  // the frame keeps it from now on
  image->addSpriteSheetFrame(region);
  return image;
}

rt::Ref<BkImageFrame> BkImageFrame::fromFrame(const rt::Ref<BkFrame>& frame) {
  const rt::Ref<BkGraphic>& graphic = frame->parent;
  const BkRect& region = *frame->frame;
  if (rt::Ref<BkImageFrame> existing = findFrame(graphic, frame->frame)) return existing;
  auto image = rt::make<BkImageFrame>(graphic);
  // The new frame keeps the rectangle it is given, and checkFrame() may change it, so it gets a
  // copy and the source frame's rectangle stays its own.
  image->addSpriteSheetFrame(BkRect::get(region.x, region.y, region.width, region.height));
  return image;
}

rt::Ref<BkImageFrame> BkImageFrame::fromEmptyFrame(const rt::Ref<BkGraphic>& graphic, const rt::Ref<BkRect>& size) {
  if (!graphic || !size) return nullptr;
  if (rt::Ref<BkImageFrame> existing = findEmptyFrame(graphic, size)) return existing;
  auto image = rt::make<BkImageFrame>(graphic);
  image->addEmptyFrame(size);
  return image;
}

rt::Ref<BkImageFrame> BkImageFrame::fromBitmapAddSpacesAndBorders(const BkGraphicAsset& source,
                                                                  const rt::Ref<BkPoint>& border,
                                                                  const rt::Ref<BkRect>& region) {
  rt::Ref<BkGraphic> graphic = BkG::bitmap->add(source, false);
  // The source pixels are needed to build the enlarged copy, so a graphic without a bitmap ends
  // here.
  if (!graphic || !graphic->bitmap) return nullptr;
  const std::string key =
      BitmapFrontEnd::getKeyWithSpacesAndBorders(graphic->key.value_or(""), nullptr, nullptr, border, region);
  rt::Ref<BkGraphic> bordered = BkG::bitmap->get(key);
  // Pixels are copied only the first time; later calls with the same source key, border and region
  // find the graphic under the combined key.
  if (!bordered) {
    auto bitmap = BkBitmapDataUtil::addSpacesAndBorders(*graphic->bitmap, nullptr, nullptr, border, region);
    bordered = BkG::bitmap->add(bitmap, false, key);
  }
  // Without a region this covers the whole enlarged bitmap, added border included; addBorder()
  // below cuts the frame back and records the border on the collection.
  rt::Ref<BkImageFrame> frames = fromGraphic(bordered);
  if (!frames || !border) return frames;
  return rt::dynamicCast<BkImageFrame>(frames->addBorder(border));
}

rt::Ref<BkImageFrame> BkImageFrame::fromFrameAddSpacesAndBorders(const rt::Ref<BkFrame>& frame,
                                                                 const rt::Ref<BkPoint>& border) {
  return fromBitmapAddSpacesAndBorders(frame->paint(), border);
}

// Unlike findFrame(), this does not look at the frame's type, so an empty frame is compared by its
// rectangle too.
bool BkImageFrame::equals(const rt::Ref<BkRect>& region, const rt::Ref<BkPoint>& otherBorder) const {
  rt::Ref<BkFrame> frame = get_frame();
  return frame && frame->frame && region && sameRect(*frame->frame, *region) && sameBorder(border, otherBorder);
}

rt::Ref<BkFramesCollection> BkImageFrame::addBorder(const rt::Ref<BkPoint>& extra) {
  // Borders add up over repeated calls: a collection with border 1 shaved by 2 looks for, or
  // becomes, one with border 3.
  rt::Ref<BkPoint> total = BkPoint::get(border->x() + extra->x(), border->y() + extra->y());
  rt::Ref<BkFrame> frame = get_frame();
  // The shaved frame is made first: the cached collection to look for holds
  // that frame, not this one.
  rt::Ref<BkFrame> shaved = frame ? frame->setBorderTo(extra) : nullptr;
  // Released only now, after its last use in setBorderTo().
  extra->putWeak();
  rt::Ref<BkImageFrame> existing =
      shaved && shaved->type != BkFrame::EMPTY ? findFrame(parent, shaved->frame, total) : nullptr;
  if (existing) {
    // On a hit the trial frame and the summed border belong to nobody, so both are released. On a
    // miss the new collection takes them over instead.
    shaved->destroy();
    total->put();
    return existing;
  }
  auto result = rt::make<BkImageFrame>(parent, total);
  if (shaved) result->pushFrame(shaved);
  return result;
}

void BkImageFrame::destroy() { BkFramesCollection::destroy(); }

}  // namespace brindlekit
