#include "brindlekit/graphics/atlas/BkAtlas.h"

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/graphics/atlas/BkNode.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"

namespace brindlekit {

BkAtlas::BkAtlas(std::string name, int32_t border) : name(std::move(name)), border(border) { initRoot(); }

void BkAtlas::initRoot() { root = rt::make<BkNode>(BkRect::get(0, 0, minWidth, minHeight), this); }

rt::Ref<BkGraphic> BkAtlas::get_graphic() {
  if (!_graphic && bitmapData && BkG::bitmap) {
    _graphic = BkG::bitmap->add(bitmapData, false, name);
    if (_graphic) _graphic->persist = persist;
  }
  return _graphic;
}

rt::Ref<BkNode> BkAtlas::getNode(const std::string& key) const {
  auto found = nodes.find(key);
  return found == nodes.end() ? nullptr : found->second;
}

void BkAtlas::addNodeToAtlasFrames(const rt::Ref<BkNode>& node) {
  rt::Ref<BkGraphic> graphic = get_graphic();
  if (!graphic || !node || !node->filled || !node->key) return;
  rt::Ref<BkAtlasFrames> frames = BkAtlasFrames::findFrame(graphic);
  if (!frames || frames->getByName(*node->key)) return;
  // A packed image occupies its node less the border; a turned one is stored with its
  // sides exchanged.
  const double width = node->get_width() - border;
  const double height = node->get_height() - border;
  rt::Ref<BkPoint> sourceSize = node->rotated ? BkPoint::get(height, width) : BkPoint::get(width, height);
  frames->addAtlasFrame(BkRect::get(node->get_x(), node->get_y(), width, height), sourceSize, BkPoint::get(0, 0),
                        node->key, node->rotated ? -90 : 0);
}

rt::Ref<BkAtlasFrames> BkAtlas::getAtlasFrames() {
  rt::Ref<BkGraphic> graphic = get_graphic();
  if (!graphic) return nullptr;
  rt::Ref<BkAtlasFrames> frames = BkAtlasFrames::findFrame(graphic);
  if (!frames) frames = rt::make<BkAtlasFrames>(graphic);
  for (const auto& entry : nodes) addNodeToAtlasFrames(entry.second);
  return frames;
}

void BkAtlas::deleteSubtree(const rt::Ref<BkNode>& node) {
  if (!node) return;
  if (node->left) deleteSubtree(node->left);
  if (node->right) deleteSubtree(node->right);
  node->destroy();
}

void BkAtlas::destroy() {
  deleteSubtree(root);
  root = nullptr;
  if (BkG::bitmap) BkG::bitmap->removeByKey(name);
  bitmapData = nullptr;
  nodes.clear();
  _graphic = nullptr;
}

}  // namespace brindlekit
