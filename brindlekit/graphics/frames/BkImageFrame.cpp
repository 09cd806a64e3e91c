#include "brindlekit/graphics/frames/BkImageFrame.h"

#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"

namespace brindlekit {

namespace {

bool near(double a, double b) { return std::abs(a - b) <= BkFramesCollection::EPSILON; }

}  // namespace

BkImageFrame::BkImageFrame(rt::Ref<BkGraphic> parent_, rt::Ref<BkPoint> border_)
    : BkFramesCollection(std::move(parent_), BkFrameCollectionType::IMAGE, std::move(border_)) {}

rt::Ref<BkImageFrame> BkImageFrame::findFrame(const rt::Ref<BkGraphic>& graphic, const rt::Ref<BkRect>& region) {
  for (const auto& collection : graphic->getFramesCollections(BkFrameCollectionType::IMAGE)) {
    auto image = rt::dynamicCast<BkImageFrame>(collection);
    if (!image || image->isDestroyed() || !image->border) continue;
    if (!near(image->border->x(), 0) || !near(image->border->y(), 0)) continue;
    rt::Ref<BkFrame> frame = image->get_frame();
    if (!frame || !frame->frame || frame->type == BkFrame::EMPTY) continue;
    const BkRect& r = *frame->frame;
    if (near(r.x, region->x) && near(r.y, region->y) && near(r.width, region->width) &&
        near(r.height, region->height)) {
      return image;
    }
  }
  return nullptr;
}

rt::Ref<BkImageFrame> BkImageFrame::fromGraphic(const rt::Ref<BkGraphic>& graphic, rt::Ref<BkRect> region) {
  if (!graphic) {
    if (region) region->putWeak();
    return nullptr;
  }
  if (!region) {
    region = BkRect::get(0, 0, graphic->width, graphic->height);
  } else {
    if (region->width == 0) region->width = graphic->width - region->x;
    if (region->height == 0) region->height = graphic->height - region->y;
  }
  if (rt::Ref<BkImageFrame> existing = findFrame(graphic, region)) {
    region->put();
    return existing;
  }
  auto image = rt::make<BkImageFrame>(graphic);
  region->_weak = false;  // the frame keeps it from now on
  image->addSpriteSheetFrame(region);
  return image;
}

rt::Ref<BkImageFrame> BkImageFrame::fromRectangle(const BkGraphicAsset& source, rt::Ref<BkRect> region) {
  return fromGraphic(BkG::bitmap->add(source), std::move(region));
}

rt::Ref<BkImageFrame> BkImageFrame::fromEmpty(const rt::Ref<BkGraphic>& graphic, const rt::Ref<BkRect>& size) {
  if (!graphic) return nullptr;
  auto image = rt::make<BkImageFrame>(graphic);
  image->addEmptyFrame(size);
  return image;
}

rt::Ref<BkFramesCollection> BkImageFrame::addBorder(const rt::Ref<BkPoint>& extra) {
  rt::Ref<BkPoint> total = BkPoint::get(border->x() + extra->x(), border->y() + extra->y());
  auto result = rt::make<BkImageFrame>(parent, total);
  for (const auto& frame : frames) result->pushFrame(frame->setBorderTo(extra));
  extra->putWeak();
  return result;
}

void BkImageFrame::destroy() { BkFramesCollection::destroy(); }

}  // namespace brindlekit
