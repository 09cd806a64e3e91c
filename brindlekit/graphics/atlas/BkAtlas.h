#pragma once
// The runtime atlas packer's bookkeeping that its nodes and frames rely on: the atlas's
// name (the cache key of its graphic), its bitmap, the tree root and the nodes holding
// packed images by key, and the atlas collection with one frame per packed image.
// Placing images (dividing nodes and growing the atlas) is not part of this class yet;
// nodes are linked into the tree and `nodes` by whoever packs them.
#include <cstdint>
#include <map>
#include <string>

#include "brindlekit/util/IBkDestroyable.h"
#include "display/BitmapData.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkAtlasFrames;
class BkGraphic;
class BkNode;

class BkAtlas : public rt::Object, public IBkDestroyable {
 public:
  static constexpr int32_t kDefaultMinSize = 128;

  explicit BkAtlas(std::string name, int32_t border = 1);

  // The atlas bitmap cached under the atlas's name; null while there is no bitmap.
  rt::Ref<BkGraphic> get_graphic();
  // The graphic's zero-border atlas collection (made when missing) with a frame for
  // every packed image not yet in it; null while there is no bitmap.
  rt::Ref<BkAtlasFrames> getAtlasFrames();
  void addNodeToAtlasFrames(const rt::Ref<BkNode>& node);
  bool hasNodeWithName(const std::string& key) const { return nodes.count(key) != 0; }
  rt::Ref<BkNode> getNode(const std::string& key) const;

  // A new empty root of the minimum size; the previous tree is not destroyed here.
  void initRoot();
  void deleteSubtree(const rt::Ref<BkNode>& node);
  void destroy() override;

  rt::Ref<BkNode> root;
  std::string name;
  std::map<std::string, rt::Ref<BkNode>> nodes;
  rt::Ref<display::BitmapData> bitmapData;
  bool persist = false;
  int32_t border;
  int32_t minWidth = kDefaultMinSize;
  int32_t minHeight = kDefaultMinSize;

 private:
  rt::Ref<BkGraphic> _graphic;
};

}  // namespace brindlekit
