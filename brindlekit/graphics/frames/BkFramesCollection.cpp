/*
 * Keeps the ordered frames of one graphic, together with a name lookup and shared animation lists.
 * The add methods build a frame, fit its rectangle into the graphic with checkFrame() and hand it
 * to pushFrame(), which refuses a second frame of the same name, caches the matrices and updates
 * both containers. Empty frames skip that path. destroy() takes the frames down with the
 * collection and drops the graphic, after which nothing more can be shared through it.
 */
#include "brindlekit/graphics/frames/BkFramesCollection.h"

#include <algorithm>

#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "runtime/Error.h"

namespace brindlekit {

// A missing border becomes a zero point, so subclasses may read border without a null check until
// destroy().
BkFramesCollection::BkFramesCollection(rt::Ref<BkGraphic> parent_, std::optional<BkFrameCollectionType> type_,
                                       rt::Ref<BkPoint> border_)
    : parent(std::move(parent_)), type(std::move(type_)), border(border_ ? std::move(border_) : BkPoint::get(0, 0)) {}

BkFramesCollection::~BkFramesCollection() = default;

void BkFramesCollection::construct() {
  rt::Object::construct();
  if (parent) parent->addFrameCollection(rt::refOf(this));
}

rt::Ref<BkFrame> BkFramesCollection::getByName(const std::string& name) const {
  auto found = framesHash.find(name);
  return found == framesHash.end() ? nullptr : found->second;
}

rt::Ref<BkFrame> BkFramesCollection::getByIndex(int32_t index) const {
  if (index < 0 || index >= get_numFrames()) return nullptr;
  return frames[static_cast<size_t>(index)];
}

int32_t BkFramesCollection::getIndexByName(const std::optional<std::string>& name) const {
  // Names are compared as optionals, so passing no name finds the first frame that has none.
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i] && frames[i]->name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t BkFramesCollection::getFrameIndex(const rt::Ref<BkFrame>& frame) const {
  auto found = std::find(frames.begin(), frames.end(), frame);
  return found == frames.end() ? -1 : static_cast<int32_t>(found - frames.begin());
}

// The size is only read and stays with the caller. The frame goes straight into the list, since it
// has no name to look up and caches no matrix.
rt::Ref<BkFrame> BkFramesCollection::addEmptyFrame(const rt::Ref<BkRect>& size) {
  auto frame = rt::make<BkFrame>(parent);
  frame->type = BkFrame::EMPTY;
  frame->set_frame(BkRect::get(0, 0, 0, 0));
  frame->sourceSize->set(size->width, size->height);
  frames.push_back(frame);
  return frame;
}

rt::Ref<BkFrame> BkFramesCollection::addSpriteSheetFrame(const rt::Ref<BkRect>& region) {
  auto frame = rt::make<BkFrame>(parent);
  // checkFrame() changes the region itself, so the source size below is the clamped one: a region
  // at x 90 of width 20 on a graphic 100 wide gives a frame and a source size of width 10.
  frame->set_frame(checkFrame(region));
  frame->sourceSize->set(region->width, region->height);
  frame->offset->set(0, 0);
  return pushFrame(frame);
}

rt::Ref<BkFrame> BkFramesCollection::addAtlasFrame(const rt::Ref<BkRect>& rect, const rt::Ref<BkPoint>& sourceSize,
                                                   const rt::Ref<BkPoint>& offset, std::optional<std::string> name,
                                                   int32_t angle, bool flipX, bool flipY) {
  if (name) {
    if (rt::Ref<BkFrame> existing = getByName(*name)) return existing;
  }
  auto frame = rt::make<BkFrame>(parent, angle, flipX, flipY);
  frame->name = std::move(name);
  frame->sourceSize->set(sourceSize->x(), sourceSize->y());
  frame->offset->set(offset->x(), offset->y());
  frame->set_frame(checkFrame(rect));
  // Both points were copied into the frame above, so they go back to their pool here; the caller
  // must not use them afterwards.
  sourceSize->put();
  offset->put();
  return pushFrame(frame);
}

const rt::Ref<BkRect>& BkFramesCollection::checkFrame(const rt::Ref<BkRect>& rect,
                                                      const std::optional<std::string>&) const {
  double w = parent ? parent->width : 0;
  double h = parent ? parent->height : 0;
  auto clamp = [](double value, double bound) {
    if (value < 0) value = 0;
    if (value > bound) value = bound;
    return value;
  };
  // The edges are clamped one by one and the size is taken from what is left. With x -10 and width
  // 30, left becomes 0, right 20 and the width 20. Without a graphic both bounds are 0 and the
  // rectangle collapses to nothing.
  double left = clamp(rect->x, w);
  double top = clamp(rect->y, h);
  double right = clamp(rect->x + rect->width, w);
  double bottom = clamp(rect->y + rect->height, h);
  rect->set(left, top, right - left, bottom - top);
  return rect;
}

// The result may be another frame than the one passed in: when the name is taken, the earlier
// frame is returned and the new one is not added. Callers should go on with the returned frame.
rt::Ref<BkFrame> BkFramesCollection::pushFrame(const rt::Ref<BkFrame>& frame) {
  if (frame->name) {
    if (rt::Ref<BkFrame> existing = getByName(*frame->name)) return existing;
  }
  frames.push_back(frame);
  frame->cacheFrameMatrix();
  if (frame->name) framesHash[*frame->name] = frame;
  return frame;
}

rt::Ref<BkFramesCollection> BkFramesCollection::addBorder(const rt::Ref<BkPoint>&) {
  throw rt::Error("To be overriden in subclasses");
}

void BkFramesCollection::destroy() {
  destroyed_ = true;
  std::vector<rt::Ref<BkFrame>> old;
  // The list is emptied before the frames are destroyed, so code reached from a frame's destroy()
  // sees a collection without frames.
  old.swap(frames);
  for (auto& frame : old) {
    if (frame) frame->destroy();
  }
  if (border) border->put();
  border = nullptr;
  framesHash.clear();
  animationSets_.clear();
  parent = nullptr;
  type.reset();
}

rt::Ref<BkAnimationSet> BkFramesCollection::sharedAnimations(const std::string& key) const {
  auto found = animationSets_.find(key);
  return found == animationSets_.end() ? nullptr : found->second;
}

void BkFramesCollection::shareAnimations(const std::string& key, rt::Ref<BkAnimationSet> set) {
  // A destroyed collection has no sprites to share with.
  if (destroyed_) return;
  animationSets_[key] = std::move(set);
}

std::string BkFramesCollection::toString() const {
  std::string list = "[";
  for (size_t i = 0; i < frames.size(); ++i) {
    if (i) list += ",";
    list += frames[i] ? frames[i]->toString() : std::string("null");
  }
  list += "]";
  return "(frames: " + list + " | type: " + (type ? type->toString() : std::string("null")) + ")";
}

}  // namespace brindlekit
