/*
 * Gives access to one rectangle of the packing tree and turns a packed image into frames. Both
 * frame getters go through atlasFrame(), which makes sure the atlas bitmap is cached, asks the
 * atlas for its frames and looks up this node's key. A node without an atlas or key gives null
 * there, which is how a destroyed node answers.
 */
#include "brindlekit/graphics/atlas/BkNode.h"

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/atlas/BkAtlas.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/graphics/frames/BkTileFrames.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Std.h"

namespace brindlekit {

BkNode::BkNode(rt::Ref<BkRect> rect, BkAtlas* atlas, bool filled, std::optional<std::string> key, bool rotated)
    : rect(std::move(rect)), key(key ? std::move(key) : std::string()), filled(filled), atlas(atlas), rotated(rotated) {}

// Without a rectangle, as after destroy(), the position and size read as 0.
int32_t BkNode::get_x() const { return rect ? rt::Std::int_(rect->x) : 0; }
int32_t BkNode::get_y() const { return rect ? rt::Std::int_(rect->y) : 0; }
int32_t BkNode::get_width() const { return rect ? rt::Std::int_(rect->width) : 0; }
int32_t BkNode::get_height() const { return rect ? rt::Std::int_(rect->height) : 0; }

int32_t BkNode::set_width(int32_t value) {
  if (rect) rect->width = value;
  return value;
}

int32_t BkNode::set_height(int32_t value) {
  if (rect) rect->height = value;
  return value;
}

// Compares with the untruncated size: a width of 10.5 takes an image 10 wide but not one 11 wide.
bool BkNode::canPlace(int32_t width, int32_t height) const {
  return rect && rect->width >= width && rect->height >= height;
}

rt::Ref<BkFrame> BkNode::atlasFrame() const {
  // Only a missing key stops here; the empty key of a free node is still looked up by name.
  if (atlas == nullptr || !key || !BkG::bitmap) return nullptr;
  // The atlas's bitmap must be cached under the atlas's name before its frames are asked for.
  if (atlas->bitmapData) BkG::bitmap->add(atlas->bitmapData, false, atlas->name);
  rt::Ref<BkAtlasFrames> frames = atlas->getAtlasFrames();
  return frames ? frames->getByName(*key) : nullptr;
}

rt::Ref<BkImageFrame> BkNode::getImageFrame() {
  rt::Ref<BkFrame> frame = atlasFrame();
  if (!frame || !frame->frame) return nullptr;
  // A collection of one frame with the same region of the same graphic.
  const BkRect& region = *frame->frame;
  // The region is copied into a new rectangle, so the collection does not share the one belonging
  // to the atlas frame.
  return BkImageFrame::fromGraphic(frame->parent, BkRect::get(region.x, region.y, region.width, region.height));
}

rt::Ref<BkFramesCollection> BkNode::getTileFrames(const rt::Ref<BkPoint>& tileSize, const rt::Ref<BkPoint>& tileSpacing,
                                                  const rt::Ref<BkPoint>& tileBorder) {
  rt::Ref<BkFrame> frame = atlasFrame();
  if (!frame) return nullptr;
  rt::Ref<BkFramesCollection> tiles = BkTileFrames::fromFrame(frame, tileSize, tileSpacing);
  // The border is added to the finished tiles, so the tile grid is cut without regard to it.
  if (tiles && tileBorder) return tiles->addBorder(tileBorder);
  return tiles;
}

// The links to the children are dropped here, so code that walks the tree must read left and right
// before destroying a node.
void BkNode::destroy() {
  key.reset();
  left = nullptr;
  right = nullptr;
  rect = nullptr;
  atlas = nullptr;
}

}  // namespace brindlekit
