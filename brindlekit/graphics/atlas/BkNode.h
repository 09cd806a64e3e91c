#pragma once
// One node of the runtime atlas's packing tree: a rectangle of the atlas bitmap that
// either holds one packed image (under its key), is free space, or has been divided
// into two children sharing its rectangle. A node that holds an image hands out frame
// collections for it: a single-image collection or a grid of tiles.
#include <cstdint>
#include <optional>
#include <string>

#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkAtlas;
class BkFrame;
class BkFramesCollection;
class BkImageFrame;
class BkPoint;
class BkRect;

class BkNode : public rt::Object, public IBkDestroyable {
 public:
  // A null key is stored as the empty text.
  BkNode(rt::Ref<BkRect> rect, BkAtlas* atlas, bool filled = false, std::optional<std::string> key = std::string(),
         bool rotated = false);

  // The rectangle's values truncated toward zero.
  int32_t get_x() const;
  int32_t get_y() const;
  int32_t get_width() const;
  int32_t get_height() const;
  int32_t set_width(int32_t value);
  int32_t set_height(int32_t value);
  // Free space: not filled and not divided.
  bool get_isEmpty() const { return !filled && !left && !right; }

  // Whether an image of that size fits the node's exact (possibly fractional) rectangle.
  bool canPlace(int32_t width, int32_t height) const;

  // The node's image as a single-frame collection on the atlas graphic; null when the
  // atlas has no frame under this node's key (a free node, or after destroy).
  rt::Ref<BkImageFrame> getImageFrame();
  // The node's image cut into tiles (with a border added when one is given), or null.
  rt::Ref<BkFramesCollection> getTileFrames(const rt::Ref<BkPoint>& tileSize,
                                            const rt::Ref<BkPoint>& tileSpacing = nullptr,
                                            const rt::Ref<BkPoint>& tileBorder = nullptr);

  // Drops key, children, rectangle and atlas; `filled` and `rotated` stay. Other nodes
  // are not destroyed, and the rectangle is not returned to its pool.
  void destroy() override;

  rt::Ref<BkNode> left;
  rt::Ref<BkNode> right;
  rt::Ref<BkRect> rect;
  std::optional<std::string> key;
  bool filled;
  BkAtlas* atlas;  // the packer owning the tree; does not own
  bool rotated;

 private:
  rt::Ref<BkFrame> atlasFrame() const;
};

}  // namespace brindlekit
