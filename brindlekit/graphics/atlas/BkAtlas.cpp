/*
 * Packs many bitmaps into one growing sheet, tracked by a binary tree of rectangles whose free
 * leaves are split as images arrive. An image enters through addNode, takes the first-insert, fit
 * or grow path, and each path ends in divideNode, which cuts the free node, enlarges the sheet,
 * draws the pixels and indexes the new node by key. The tree decides the size and the sheet
 * follows when an image is placed, so the root has to grow before anything is drawn. The tree,
 * node index, sheet and cached graphic belong together, and clear and destroy drop them together.
 * The second half makes the same operations callable by name.
 */
#include "brindlekit/graphics/atlas/BkAtlas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/graphics/atlas/BkNode.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "brindlekit/util/BkBitmapDataUtil.h"
#include "brindlekit/util/BkDestroyUtil.h"
#include "display/geom/Matrix.h"
#include "runtime/Function.h"
#include "runtime/Std.h"

namespace brindlekit {

namespace {

int32_t truncated(double value) { return rt::Std::int_(value); }

// 32-bit products, as the packer's area comparisons are defined on them.
int32_t area(int32_t width, int32_t height) {
  // Multiplying as unsigned makes a too large product wrap around instead of being undefined
  // behaviour: 65536 by 65536 gives 0.
  return static_cast<int32_t>(static_cast<uint32_t>(width) * static_cast<uint32_t>(height));
}

}  // namespace

// The order of the setters matters. While root is still null they only store values, because
// set_width, set_height and set_powerOfTwo resize an existing tree only. initRoot then builds the
// tree once from the final minimum sizes.
BkAtlas::BkAtlas(std::string name, bool powerOfTwo, int32_t border, bool rotate, const rt::Ref<BkPoint>& minSize,
                 const rt::Ref<BkPoint>& maxSize)
    : name(std::move(name)) {
  set_powerOfTwo(powerOfTwo);
  this->border = border;
  const double minX = minSize ? minSize->x() : kDefaultMinSize;
  const double minY = minSize ? minSize->y() : kDefaultMinSize;
  const double maxX = maxSize ? maxSize->x() : kDefaultMaxSize;
  const double maxY = maxSize ? maxSize->y() : kDefaultMaxSize;
  // The minimum is checked against the value maxWidth already holds, and is ignored when it is
  // larger.
  set_minWidth(truncated(minX));
  set_minHeight(truncated(minY));
  // A maximum that is not above the minimum is replaced by the minimum, so a minimum of 128 with a
  // maximum of 64 gives an atlas fixed at 128 on that axis.
  set_maxWidth(maxX > minX ? truncated(maxX) : minWidth);
  set_maxHeight(maxY > minY ? truncated(maxY) : minHeight);
  allowRotation = rotate;
  initRoot();
  if (BkG::signals) {
    // Removed by destroy and the destructor, so the captured pointer never dangles.
    _clearListener = rt::Function::closure([this](rt::Args) {
      onClear();
      return rt::Dynamic();
    });
    BkG::signals->preStateCreate->add(_clearListener);
  }
}

BkAtlas::~BkAtlas() { detachFromSignals(); }

// Runs from destroy and again from the destructor. Clearing _clearListener makes the second call
// do nothing, and without BkG::signals only the reference is dropped.
void BkAtlas::detachFromSignals() {
  if (_clearListener && BkG::signals) BkG::signals->preStateCreate->remove(_clearListener);
  _clearListener = nullptr;
}

// Replaces the tree with a single leaf of the minimum size. The node index and the sheet are left
// alone, so a caller that starts over has to reset them as clear does.
void BkAtlas::initRoot() {
  root = rt::make<BkNode>(BkRect::get(0, 0, powerOfTwoIfSet(minWidth), powerOfTwoIfSet(minHeight)), this);
}

// Gives the smallest power of two that is not below the truncated number: 100 gives 128, 128 stays
// 128, and zero or a negative number gives 1.
int32_t BkAtlas::getNextPowerOfTwo(double number) {
  const int32_t n = truncated(number);
  // A power of two has a single bit set, so clearing its lowest set bit leaves zero: 128 & 127 is
  // 0, while 100 & 99 is 96.
  if (n > 0 && (n & (n - 1)) == 0) return n;
  int32_t result = 1;
  while (result < n && result < (1 << 30)) result <<= 1;
  // The loop stops at 1 << 30, since one more shift would leave the positive int32_t range. Larger
  // inputs therefore also give 1 << 30.
  return result;
}

// True asks divideNode for a full-height column, false for a full-width row. The cut follows the
// axis with more space left: 100x100 in a 256x128 node leaves 156 across and 28 down, so it is a
// column with a free 156x128 piece beside it. Equal leftovers give a row.
bool BkAtlas::needToDivideHorizontally(const BkNode& node, int32_t insertWidth, int32_t insertHeight) {
  return (node.get_height() - insertHeight) < (node.get_width() - insertWidth);
}

// A maximum of zero or less sets no limit on its axis here.
bool BkAtlas::exceedsLimits(int32_t width, int32_t height) const {
  return (maxWidth > 0 && width > maxWidth) || (maxHeight > 0 && height > maxHeight);
}

// Returns the node that holds the image, or null when the atlas was destroyed, no key or bitmap
// can be resolved, or the limits leave no room.
rt::Ref<BkNode> BkAtlas::addNode(const BkGraphicAsset& source, std::optional<std::string> key) {
  if (!root) return nullptr;
  std::optional<std::string> resolved = BkAssets::resolveKey(source, std::move(key));
  if (!resolved) return nullptr;
  // The key alone decides identity: a second image under a known key is not packed, and the first
  // node comes back. Checking before the bitmap is resolved also spares that work.
  if (rt::Ref<BkNode> existing = getNode(*resolved)) return existing;
  rt::Ref<display::BitmapData> data = BkAssets::resolveBitmapData(source);
  if (!data) return nullptr;
  // A root without a left child has not been split yet, so it holds no image and can still be
  // resized in place.
  if (!root->left) return insertFirstNodeInRoot(data, *resolved);
  if (!root->right) return expand(data, *resolved);
  if (rt::Ref<BkNode> node = tryInsert(data, *resolved)) return node;
  // expand needs a root whose right slot is empty. At this point both slots are taken, so the
  // whole tree first moves one level down.
  wrapRoot();
  return expand(data, *resolved);
}

// Sizes the untouched root for its first image. The root can be resized directly because it has no
// children whose rectangles would have to agree with it. This image is placed upright even when
// rotation is allowed.
rt::Ref<BkNode> BkAtlas::insertFirstNodeInRoot(const rt::Ref<display::BitmapData>& data, const std::string& key) {
  if (!root || root->left || !data) return nullptr;
  // The border is added once per axis. Images are drawn at the node's top-left corner, so the gap
  // ends up at the right and bottom edges.
  const int32_t insertWidth = data->width() + border;
  const int32_t insertHeight = data->height() + border;
  const int32_t rootWidth = powerOfTwoIfSet(std::max(minWidth, powerOfTwoIfSet(insertWidth)));
  const int32_t rootHeight = powerOfTwoIfSet(std::max(minHeight, powerOfTwoIfSet(insertHeight)));
  // The limits are tested on the rounded size, before the root is changed, so a refused image
  // leaves the tree as it was.
  if (exceedsLimits(rootWidth, rootHeight)) return nullptr;
  root->set_width(rootWidth);
  root->set_height(rootHeight);
  return divideNode(root, insertWidth, insertHeight, needToDivideHorizontally(*root, insertWidth, insertHeight), data,
                    key, false);
}

// Places the image in space that is already free, upright or turned, whichever finds the smaller
// node. Null means that nothing fits and the tree is unchanged, which is the signal for addNode to
// grow.
rt::Ref<BkNode> BkAtlas::tryInsert(const rt::Ref<display::BitmapData>& data, const std::string& key) {
  if (!data) return nullptr;
  int32_t insertWidth = data->width() + border;
  int32_t insertHeight = data->height() + border;
  rt::Ref<BkNode> candidate = findNodeToInsert(insertWidth, insertHeight);
  bool rotated = false;
  if (allowRotation) {
    rt::Ref<BkNode> turned = findNodeToInsert(insertHeight, insertWidth);
    // At equal areas the upright candidate stays.
    if (turned && (!candidate || area(turned->get_width(), turned->get_height()) <
                                     area(candidate->get_width(), candidate->get_height()))) {
      candidate = turned;
      rotated = true;
      // From here on the footprint is that of the turned image, so divideNode cuts the right
      // shape. The bitmap itself is turned later, by drawImage, from the node's rotated flag.
      std::swap(insertWidth, insertHeight);
    }
  }
  if (!candidate) return nullptr;
  return divideNode(candidate, insertWidth, insertHeight,
                    needToDivideHorizontally(*candidate, insertWidth, insertHeight), data, key, rotated);
}

// Best-fit search: of the empty nodes that can take the size, the one with the smallest area wins,
// which keeps large free areas for large images.
rt::Ref<BkNode> BkAtlas::findNodeToInsert(int32_t insertWidth, int32_t insertHeight) const {
  rt::Ref<BkNode> best;
  // Starts one above the largest allowed area, so that with the strict comparison below a free
  // node of exactly that area can still be chosen.
  int32_t bestArea = static_cast<int32_t>(static_cast<uint32_t>(area(maxWidth, maxHeight)) + 1u);
  std::vector<rt::Ref<BkNode>> pending;
  rt::Ref<BkNode> node = root;
  // Depth first, never entering a subtree whose root is too small.
  while (node) {
    if (node->get_isEmpty() && node->canPlace(insertWidth, insertHeight)) {
      const int32_t nodeArea = area(node->get_width(), node->get_height());
      // Being strict, this keeps the first node visited when areas are equal. As left is walked
      // before right, the left one wins.
      if (nodeArea < bestArea) {
        best = node;
        bestArea = nodeArea;
      }
    }
    const bool rightFits = node->right && node->right->canPlace(insertWidth, insertHeight);
    const bool leftFits = node->left && node->left->canPlace(insertWidth, insertHeight);
    // When both children fit, the search goes left and remembers the right one. The explicit stack
    // takes the place of recursion.
    if (leftFits && rightFits) pending.push_back(node->right);
    if (leftFits) {
      node = node->left;
    } else if (rightFits) {
      node = node->right;
    } else if (!pending.empty()) {
      node = pending.back();
      pending.pop_back();
    } else {
      node = nullptr;
    }
  }
  return best;
}

// Puts a root of the same size above the old tree. No image moves and the sheet keeps its size,
// but the new root's right slot is empty, as expand requires.
void BkAtlas::wrapRoot() {
  rt::Ref<BkNode> old = root;
  root = rt::make<BkNode>(BkRect::get(0, 0, old->get_width(), old->get_height()), this);
  root->left = old;
}

// Grows the atlas to the right or downwards, whichever gives the smaller total area, and puts the
// image in the new strip. With rotation off, a 64x32 footprint on a 128x128 root compares 192x128
// with 128x160 and goes below. With rotation on, the turned image needs only 160x128 at the right,
// and that tie goes to the right.
rt::Ref<BkNode> BkAtlas::expand(const rt::Ref<display::BitmapData>& data, const std::string& key) {
  if (!root || root->right || !data) return nullptr;
  const int32_t insertWidth = data->width() + border;
  const int32_t insertHeight = data->height() + border;
  const int32_t rootWidth = root->get_width();
  const int32_t rootHeight = root->get_height();

  struct Candidate {
    int32_t width, height;
    bool allowed;
  };
  // Rounding comes before the limit check: with powers of two on, a width of 600 counts as 1024
  // and is refused under a limit of 1000.
  auto candidate = [&](int32_t width, int32_t height, bool possible) {
    width = powerOfTwoIfSet(width);
    height = powerOfTwoIfSet(height);
    return Candidate{width, height, possible && !exceedsLimits(width, height)};
  };
  Candidate right = candidate(rootWidth + insertWidth, std::max(rootHeight, insertHeight), true);
  Candidate bottom = candidate(std::max(rootWidth, insertWidth), rootHeight + insertHeight, true);
  const Candidate turnedRight =
      candidate(rootWidth + insertHeight, std::max(rootHeight, insertWidth), allowRotation);
  const Candidate turnedBottom =
      candidate(std::max(rootWidth, insertHeight), rootHeight + insertWidth, allowRotation);
  // Leaves before this method touches the tree when no direction or orientation fits.
  if (!right.allowed && !bottom.allowed && !turnedRight.allowed && !turnedBottom.allowed) return nullptr;

  // Each side takes its turned size when only that fits or when it is smaller.
  auto pickTurned = [](Candidate& upright, const Candidate& turned) {
    const bool takeTurned =
        (upright.allowed && turned.allowed && area(upright.width, upright.height) > area(turned.width, turned.height)) ||
        (!upright.allowed && turned.allowed);
    if (takeTurned) upright = turned;
    return takeTurned;
  };
  // pickTurned overwrites right and bottom with the chosen orientation, so their sizes and allowed
  // flags below already include the turn.
  const bool rotateRight = pickTurned(right, turnedRight);
  const bool rotateBottom = pickTurned(bottom, turnedBottom);
  int32_t rightArea = area(right.width, right.height);
  int32_t bottomArea = area(bottom.width, bottom.height);
  // When just one side is allowed, the other side's area is set one higher, so the single
  // comparison below picks the allowed side. The return above rules out that both are refused.
  if (!right.allowed && bottom.allowed) rightArea = bottomArea + 1;
  if (right.allowed && !bottom.allowed) bottomArea = rightArea + 1;

  rt::Ref<BkNode> node;
  if (bottomArea >= rightArea) {
    const int32_t width = rotateRight ? insertHeight : insertWidth;
    const int32_t height = rotateRight ? insertWidth : insertHeight;
    // Grows in two steps. The first uses the exact size, which makes root->right a strip as wide
    // as the image; the second adds what rounding requires. With powers of two, a 50x50 footprint
    // on a 128x128 root gives 178x128 first, then 256x128.
    expandRoot(rootWidth + width, std::max(rootHeight, height), true);
    node = divideNode(root->right, width, height, true, data, key, rotateRight);
    expandRoot(right.width, right.height, false, true);
  } else {
    const int32_t width = rotateBottom ? insertHeight : insertWidth;
    const int32_t height = rotateBottom ? insertWidth : insertHeight;
    expandRoot(std::max(rootWidth, width), rootHeight + height, false);
    node = divideNode(root->right, width, height, true, data, key, rotateBottom);
    expandRoot(bottom.width, bottom.height, false, true);
  }
  return node;
}

// Builds a larger root and hangs the old tree into its top-left corner. Nothing happens unless at
// least one side grows. With decideHowToDivide set, the divideHorizontally argument is replaced by
// the better cut. The sheet is not resized here.
void BkAtlas::expandRoot(double newWidth, double newHeight, bool divideHorizontally, bool decideHowToDivide) {
  if (!root || !(newWidth > root->get_width() || newHeight > root->get_height())) return;
  rt::Ref<BkNode> old = root;
  root = rt::make<BkNode>(BkRect::get(0, 0, newWidth, newHeight), this);
  if (decideHowToDivide) divideHorizontally = needToDivideHorizontally(*root, old->get_width(), old->get_height());
  // Without a key or bitmap, this cuts a placeholder of the old size. The old tree then replaces
  // that placeholder, so packed images keep their coordinates.
  divideNode(root, old->get_width(), old->get_height(), divideHorizontally);
  // The old tree takes the top-left corner; the rest of the new area is free.
  root->left->left = old;
}

// Cuts node twice, so that its left-left descendant is exactly the wanted size, and returns that
// descendant. A 101x61 footprint in a 128x128 node, cut in rows, gives a 128x61 row split into
// 101x61 and 27x61, with 128x67 free below. The node must be at least as large as the footprint;
// this is not checked here.
rt::Ref<BkNode> BkAtlas::divideNode(const rt::Ref<BkNode>& node, int32_t insertWidth, int32_t insertHeight,
                                    bool divideHorizontally, const rt::Ref<display::BitmapData>& data,
                                    const std::optional<std::string>& key, bool rotated) {
  if (!node) return nullptr;
  // A key marks the node as occupied. Without one it is a plain piece of space, as expandRoot and
  // set_powerOfTwo need.
  const bool filled = key.has_value();
  const int32_t x = node->get_x();
  const int32_t y = node->get_y();
  const int32_t width = node->get_width();
  const int32_t height = node->get_height();
  auto free = [this](double nx, double ny, double nw, double nh) {
    return rt::make<BkNode>(BkRect::get(nx, ny, nw, nh), this);
  };
  rt::Ref<BkNode> firstChild, secondChild, secondGrandChild;
  if (divideHorizontally) {
    firstChild = free(x, y, insertWidth, height);
    // A leftover of zero width gets no node, so the right child may be null. addNode and expand
    // read that as an empty slot.
    if (width - insertWidth > 0) secondChild = free(x + insertWidth, y, width - insertWidth, height);
  } else {
    firstChild = free(x, y, width, insertHeight);
    if (height - insertHeight > 0) secondChild = free(x, y + insertHeight, width, height - insertHeight);
  }
  const int32_t childX = firstChild->get_x();
  const int32_t childY = firstChild->get_y();
  rt::Ref<BkNode> firstGrandChild =
      rt::make<BkNode>(BkRect::get(childX, childY, insertWidth, insertHeight), this, filled, key, rotated);
  // The second cut runs across the first one and separates the footprint from the rest of its
  // column or row.
  if (divideHorizontally) {
    const int32_t rest = firstChild->get_height() - insertHeight;
    if (rest > 0) secondGrandChild = free(childX, childY + insertHeight, insertWidth, rest);
  } else {
    const int32_t rest = firstChild->get_width() - insertWidth;
    if (rest > 0) secondGrandChild = free(childX + insertWidth, childY, rest, insertHeight);
  }
  firstChild->left = firstGrandChild;
  firstChild->right = secondGrandChild;
  node->left = firstChild;
  node->right = secondChild;

  if (key && data) {
    // The sheet has to match the root before drawing, since drawImage writes into the current
    // bitmapData and the new node may lie outside the old one.
    expandBitmapData();
    drawImage(*firstGrandChild, *data);
    addNodeToAtlasFrames(firstGrandChild);
    nodes[*key] = firstGrandChild;
  }
  return firstGrandChild;
}

void BkAtlas::drawImage(const BkNode& node, const display::BitmapData& data) {
  if (!bitmapData) return;
  if (node.rotated) {
    // A quarter turn: (x, y) moves to (-y, x), then into the node's corner.
    display::Matrix matrix;
    matrix.rotate(std::numbers::pi / 2);
    // After the turn, x runs from minus the image height to 0, so adding the height brings it back
    // to zero or more. For a 30x20 image in a node at (50, 10), the top-left corner lands at (70,
    // 10) and the bottom-left corner at (50, 10).
    matrix.translate(data.height() + node.get_x(), node.get_y());
    bitmapData->draw(data, matrix, std::nullopt, std::nullopt, std::nullopt, false);
  } else {
    bitmapData->copyPixels(data, display::Rectangle(0, 0, data.width(), data.height()),
                           display::Point(node.get_x(), node.get_y()));
  }
}

// Brings the sheet to the root's size, and does nothing when it already matches. The old pixels go
// to the same coordinates, because growing the tree leaves packed nodes where they are.
void BkAtlas::expandBitmapData() {
  if (!root) return;
  const int32_t width = root->get_width();
  const int32_t height = root->get_height();
  if (bitmapData && bitmapData->width() == width && bitmapData->height() == height) return;
  auto grown = rt::make<display::BitmapData>(width, height, true, 0u);
  if (bitmapData) {
    grown->copyPixels(*bitmapData, display::Rectangle(0, 0, bitmapData->width(), bitmapData->height()),
                      display::Point(0, 0));
  }
  // The old sheet is released only after its pixels were copied. The next call stores the new
  // sheet and hands it to the cached graphic, so users of that graphic see the enlarged atlas.
  set_bitmapData(BkDestroyUtil::dispose(bitmapData));
  set_bitmapData(grown);
}

// Packs a whole batch. Lists of different lengths give null and add nothing. Any queue collected
// earlier is replaced, and the returned atlas does not tell whether each image found room.
BkAtlas* BkAtlas::addNodes(const std::vector<rt::Ref<display::BitmapData>>& bitmaps,
                           const std::vector<std::optional<std::string>>& keys) {
  if (bitmaps.size() != keys.size()) return nullptr;
  std::vector<QueuedEntry> entries;
  entries.reserve(bitmaps.size());
  for (size_t i = 0; i < bitmaps.size(); ++i) entries.push_back({bitmaps[i], keys[i]});
  _tempStorage = std::move(entries);
  addFromAtlasObjects(*_tempStorage);
  return this;
}

BkAtlas* BkAtlas::createQueue() {
  // emplace starts an empty queue and discards entries that were waiting.
  _tempStorage.emplace();
  return this;
}

BkAtlas* BkAtlas::addToQueue(const rt::Ref<display::BitmapData>& data, std::optional<std::string> key) {
  if (!_tempStorage) _tempStorage.emplace();
  _tempStorage->push_back({data, std::move(key)});
  return this;
}

// Packs the queued images. Without a queue this does nothing, and afterwards the queue is gone, so
// a second call has no effect.
BkAtlas* BkAtlas::generateFromQueue() {
  if (_tempStorage) addFromAtlasObjects(*_tempStorage);
  return this;
}

// Sorts the caller's vector in place and packs in that order. Large images go first, because small
// ones can fill the gaps they leave. The stable sort keeps equal images in the order given.
void BkAtlas::addFromAtlasObjects(std::vector<QueuedEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [this](const QueuedEntry& a, const QueuedEntry& b) { return bitmapSorter(a, b) < 0; });
  for (const QueuedEntry& entry : entries) addNode(entry.bmd, entry.keyStr);
  // This has to come last: entries may be the queue itself, and the reference is invalid after the
  // reset.
  _tempStorage.reset();
}

// A negative result puts a first. With rotation allowed the larger area leads; otherwise the wider
// image, then the taller one, so 64x48 comes before 64x32. A missing bitmap counts as 0x0.
int32_t BkAtlas::bitmapSorter(const QueuedEntry& a, const QueuedEntry& b) const {
  const int32_t aw = a.bmd ? a.bmd->width() : 0, ah = a.bmd ? a.bmd->height() : 0;
  const int32_t bw = b.bmd ? b.bmd->width() : 0, bh = b.bmd ? b.bmd->height() : 0;
  if (allowRotation) return area(bw, bh) - area(aw, ah);
  return aw == bw ? bh - ah : bw - aw;
}

// Packs a tile sheet with added spacing and borders, then returns its tile frames. The spacing
// settings are part of the key, so one image packed with different settings gets separate nodes.
rt::Ref<BkFramesCollection> BkAtlas::addNodeWithSpacesAndBorders(const BkGraphicAsset& source,
                                                                 std::optional<std::string> key,
                                                                 const rt::Ref<BkPoint>& tileSize,
                                                                 const rt::Ref<BkPoint>& tileSpacing,
                                                                 const rt::Ref<BkPoint>& tileBorder,
                                                                 const rt::Ref<BkRect>& region) {
  std::optional<std::string> resolved = BkAssets::resolveKey(source, std::move(key));
  if (!resolved) return nullptr;
  const std::string spacedKey =
      BitmapFrontEnd::getKeyWithSpacesAndBorders(*resolved, tileSize, tileSpacing, tileBorder, region);
  rt::Ref<BkNode> node = getNode(spacedKey);
  // The padded copy is made only when no node has this key yet.
  if (!node) {
    rt::Ref<display::BitmapData> data = BkAssets::resolveBitmapData(source);
    if (!data) return nullptr;
    rt::Ref<display::BitmapData> spaced =
        BkBitmapDataUtil::addSpacesAndBorders(*data, tileSize, tileSpacing, tileBorder, region);
    node = addNode(spaced, spacedKey);
    if (!node) return nullptr;
  }
  if (tileBorder && tileSize) {
    // Each tile now includes its border on both sides: 16x16 with a border of 1 becomes 18x18.
    // This changes the caller's point, so the key and the padded bitmap above must be made first,
    // from the bare tile size.
    tileSize->add(2 * tileBorder->x(), 2 * tileBorder->y());
  }
  return node->getTileFrames(tileSize, tileSpacing, tileBorder);
}

// Creates the graphic on first use and keeps it. Before the first image is placed there is no
// sheet, so the result is null. It is cached under the atlas name, the key by which clear and
// destroy remove it.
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

// Reads _graphic directly, so packing an image does not create the graphic. Images placed before
// it exists are added later by getAtlasFrames. A frame with the same name is left as it is, which
// allows repeated calls.
void BkAtlas::addNodeToAtlasFrames(const rt::Ref<BkNode>& node) {
  rt::Ref<BkGraphic> graphic = _graphic;
  if (!graphic || !node || !node->filled || !node->key) return;
  rt::Ref<BkAtlasFrames> frames = BkAtlasFrames::findFrame(graphic);
  if (!frames || frames->getByName(*node->key)) return;
  // A packed image occupies its node less the border; a turned one is stored with its
  // sides exchanged.
  const double width = node->get_width() - border;
  const double height = node->get_height() - border;
  // A 30x20 image with a border of 1, when turned, has a 21x31 node. The frame in the sheet is
  // then 20x30, the source size 30x20, and the angle of -90 undoes the quarter turn.
  rt::Ref<BkPoint> sourceSize = node->rotated ? BkPoint::get(height, width) : BkPoint::get(width, height);
  frames->addAtlasFrame(BkRect::get(node->get_x(), node->get_y(), width, height), sourceSize, BkPoint::get(0, 0),
                        node->key, node->rotated ? -90 : 0);
}

// Makes sure that the graphic and its frame collection exist, then offers every packed node to it,
// which catches up on images placed before either existed.
rt::Ref<BkAtlasFrames> BkAtlas::getAtlasFrames() {
  rt::Ref<BkGraphic> graphic = get_graphic();
  if (!graphic) return nullptr;
  rt::Ref<BkAtlasFrames> frames = BkAtlasFrames::findFrame(graphic);
  if (!frames) frames = rt::make<BkAtlasFrames>(graphic);
  for (const auto& entry : nodes) addNodeToAtlasFrames(entry.second);
  return frames;
}

// Writes the atlas as libGDX text, one entry per packed node. Sizes are node sizes with the border
// included. For turned nodes the sides are exchanged back to the upright size, while xy stays the
// corner in the sheet.
std::string BkAtlas::getLibGdxData() const {
  std::string data = "\n" + name + "\n";
  data += "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  for (const auto& [key, node] : nodes) {
    const std::string w = std::to_string(node->get_width());
    const std::string h = std::to_string(node->get_height());
    const std::string size = node->rotated ? h + ", " + w : w + ", " + h;
    data += key + "\n";
    data += std::string("  rotate: ") + (node->rotated ? "true" : "false") + "\n";
    data += "  xy: " + std::to_string(node->get_x()) + ", " + std::to_string(node->get_y()) + "\n";
    data += "size: " + size + "\n";
    data += "orig: " + size + "\n";
    data += "  offset: 0, 0\n  index: -1\n";
  }
  return data;
}

int32_t BkAtlas::get_width() const { return root ? root->get_width() : 0; }
int32_t BkAtlas::get_height() const { return root ? root->get_height() : 0; }

// Only grows the atlas; a smaller value changes nothing. The result is the requested width,
// rounded if needed, even when the limit prevented the growth, so get_width tells the real size.
int32_t BkAtlas::set_width(int32_t value) {
  if (value > get_width()) {
    value = powerOfTwoIfSet(value);
    if (value <= maxWidth && root && root->get_width() < value) expandRoot(value, root->get_height(), false);
  }
  return value;
}

int32_t BkAtlas::set_height(int32_t value) {
  if (value > get_height()) {
    value = powerOfTwoIfSet(value);
    if (value <= maxHeight && root && root->get_height() < value) expandRoot(root->get_width(), value, false);
  }
  return value;
}

// A minimum above the maximum is ignored and the old one returned. A larger minimum also widens an
// existing tree at once.
int32_t BkAtlas::set_minWidth(int32_t value) {
  if (value <= maxWidth) {
    minWidth = value;
    if (get_width() < value) set_width(value);
  }
  return minWidth;
}

int32_t BkAtlas::set_minHeight(int32_t value) {
  if (value <= maxHeight) {
    minHeight = value;
    if (get_height() < value) set_height(value);
  }
  return minHeight;
}

// The limit cannot drop below the minimum or below the width already in use, so packed images stay
// inside it. A refused value leaves the old limit, which is returned.
int32_t BkAtlas::set_maxWidth(int32_t value) {
  if (value >= minWidth && !(root && value < root->get_width())) maxWidth = value;
  return maxWidth;
}

int32_t BkAtlas::set_maxHeight(int32_t value) {
  if (value >= minHeight && !(root && value < root->get_height())) maxHeight = value;
  return maxHeight;
}

// Turning this on rounds the existing tree up at once, for instance from 300x200 to 512x256. If
// that breaks a limit, the flag stays off and false is returned. Turning it off changes the flag
// and keeps the current size.
bool BkAtlas::set_powerOfTwo(bool value) {
  if (value && !powerOfTwo && root) {
    const int32_t oldWidth = root->get_width();
    const int32_t oldHeight = root->get_height();
    const int32_t width = getNextPowerOfTwo(oldWidth);
    const int32_t height = getNextPowerOfTwo(oldHeight);
    if (width != oldWidth || height != oldHeight) {
      if (exceedsLimits(width, height)) return false;
      rt::Ref<BkNode> old = root;
      root = rt::make<BkNode>(BkRect::get(0, 0, width, height), this);
      // A tree with images is hung into the corner of the new root, as in expandRoot. An unsplit
      // root holds nothing to keep, so the new one simply replaces it.
      if (old->left) {
        divideNode(root, oldWidth, oldHeight, needToDivideHorizontally(*root, oldWidth, oldHeight));
        root->left->left = old;
      }
    }
  }
  powerOfTwo = value;
  return value;
}

const rt::Ref<display::BitmapData>& BkAtlas::set_bitmapData(const rt::Ref<display::BitmapData>& value) {
  // Null is not passed on, so the graphic keeps its bitmap until a new one is set.
  if (value && _graphic) _graphic->set_bitmap(value);
  bitmapData = value;
  return bitmapData;
}

bool BkAtlas::set_persist(bool value) {
  if (_graphic) _graphic->persist = value;
  persist = value;
  return value;
}

// Runs on the preStateCreate signal. An atlas that does not persist is destroyed; a persistent one
// goes too when its graphic exists and has no users left. A persistent atlas whose graphic was
// never requested stays.
void BkAtlas::onClear() {
  if (!persist || (_graphic && _graphic->get_useCount() <= 0)) destroy();
}

// Empties the atlas for reuse: it gets a fresh root of the minimum size and stays attached to the
// signal. Waiting queue entries are kept.
void BkAtlas::clear() {
  deleteSubtree(root);
  initRoot();
  if (BkG::bitmap) BkG::bitmap->removeByKey(name);
  bitmapData = nullptr;
  nodes.clear();
  _graphic = nullptr;
}

// Works from the leaves up, so a node's child links are read before the node itself is destroyed.
void BkAtlas::deleteSubtree(const rt::Ref<BkNode>& node) {
  if (!node) return;
  if (node->left) deleteSubtree(node->left);
  if (node->right) deleteSubtree(node->right);
  node->destroy();
}

// Unlike clear, this leaves root null and drops the queue and the listener. After that addNode
// returns null and both sizes read 0. A second call finds no tree and no listener.
void BkAtlas::destroy() {
  _tempStorage.reset();
  deleteSubtree(root);
  root = nullptr;
  if (BkG::bitmap) BkG::bitmap->removeByKey(name);
  bitmapData = nullptr;
  nodes.clear();
  _graphic = nullptr;
  detachFromSignals();
}

}  // namespace brindlekit

// ---------------------------------------------------------------- reflection

#include "brindlekit/graphics/GraphicReflectionArgs.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "runtime/AnonObject.h"
#include "runtime/DynamicArray.h"
#include "runtime/ClassRegistry.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

std::optional<std::string> keyArg(rt::Args a, size_t i) { return optionalText(a, i); }
// For the steps that take a plain string, a missing key becomes an empty one. keyArg keeps a
// missing key apart, because divideNode then makes a free node.
std::string keyText(rt::Args a, size_t i) { return optionalText(a, i).value_or(std::string()); }
int32_t integer(rt::Args a, size_t i) { return value<int32_t>(a, i, 0); }

// A queued image by name: a record with `bmd` (the bitmap) and `keyStr`.
BkAtlas::QueuedEntry entryOf(const rt::Dynamic& record) {
  BkAtlas::QueuedEntry entry;
  // A null record gives an entry without bitmap and key, which bitmapSorter treats as 0x0.
  if (record.isNull()) return entry;
  entry.bmd = rt::fromDynamic<rt::Ref<display::BitmapData>>(rt::Reflect::getProperty(record, "bmd"));
  rt::Dynamic key = rt::Reflect::getProperty(record, "keyStr");
  if (!key.isNull()) entry.keyStr = key.toString();
  return entry;
}

rt::Dynamic nodesOf(rt::Object& o) {
  // Builds a new map on each read. Adding or removing entries there does not change the atlas,
  // though the nodes in it are the atlas's own.
  auto map = rt::make<rt::StringMap>();
  for (const auto& [key, node] : static_cast<BkAtlas&>(o).nodes) map->set(key, rt::Dynamic(node));
  return rt::Dynamic(map);
}

void setNodesOf(rt::Object& o, const rt::Dynamic& v) {
  auto& nodes = static_cast<BkAtlas&>(o).nodes;
  // Replaces the index of keys only; the tree and the sheet stay as they are. Null leaves the
  // index empty.
  nodes.clear();
  if (v.isNull()) return;
  for (const auto& [key, node] : v.asMap()->entries) nodes[key] = rt::fromDynamic<rt::Ref<BkNode>>(node);
}

// Turns the raw pointer returned by the queue methods into a counted reference, so that calls by
// name can be chained as well.
rt::Dynamic chained(BkAtlas* atlas) { return rt::Dynamic(rt::refOf(atlas)); }

// The packing steps, reachable by name like the rest of the packer.
void registerPackingSteps(rt::ClassBuilder<BkAtlas>& builder) {
  using A = BkAtlas;
  using Bitmap = display::BitmapData;
  builder
      .method("insertFirstNodeInRoot",
              [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.insertFirstNodeInRoot(object<Bitmap>(a, 0), keyText(a, 1))); })
      .method("tryInsert",
              [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.tryInsert(object<Bitmap>(a, 0), keyText(a, 1))); })
      .method("expand", [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.expand(object<Bitmap>(a, 0), keyText(a, 1))); })
      .method("divideNode",
              [](A& atlas, rt::Args a) {
                return rt::Dynamic(atlas.divideNode(object<BkNode>(a, 0), integer(a, 1), integer(a, 2), flag(a, 3),
                                                    object<Bitmap>(a, 4), keyArg(a, 5), flag(a, 6)));
              })
      .method("findNodeToInsert",
              [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.findNodeToInsert(integer(a, 0), integer(a, 1))); })
      .method("wrapRoot", [](A& atlas, rt::Args) { atlas.wrapRoot(); return rt::Dynamic(); })
      .method("expandRoot",
              [](A& atlas, rt::Args a) {
                atlas.expandRoot(number(a, 0), number(a, 1), flag(a, 2), flag(a, 3));
                return rt::Dynamic();
              })
      .method("expandBitmapData", [](A& atlas, rt::Args) { atlas.expandBitmapData(); return rt::Dynamic(); })
      .method("initRoot", [](A& atlas, rt::Args) { atlas.initRoot(); return rt::Dynamic(); })
      .method("addNodes",
              [](A& atlas, rt::Args a) {
                auto bitmaps = given(a, 0) ? rt::fromDynamic<std::vector<rt::Ref<Bitmap>>>(a[0])
                                           : std::vector<rt::Ref<Bitmap>>();
                std::vector<std::optional<std::string>> keys;
                if (given(a, 1)) {
                  for (const rt::Dynamic& key : a[1].asArray()->items) {
                    // A null key keeps its place in the list, because addNodes pairs bitmaps and
                    // keys by position and compares their counts.
                    keys.push_back(key.isNull() ? std::nullopt : std::optional<std::string>(key.toString()));
                  }
                }
                return chained(atlas.addNodes(bitmaps, keys));
              })
      .method("createQueue", [](A& atlas, rt::Args) { return chained(atlas.createQueue()); })
      .method("addToQueue",
              [](A& atlas, rt::Args a) { return chained(atlas.addToQueue(object<Bitmap>(a, 0), keyArg(a, 1))); })
      .method("generateFromQueue", [](A& atlas, rt::Args) { return chained(atlas.generateFromQueue()); })
      .method("addFromAtlasObjects",
              [](A& atlas, rt::Args a) {
                // The records are copied into a local vector, so sorting does not reorder the
                // caller's array. The call also drops a waiting queue, as addFromAtlasObjects
                // resets it.
                std::vector<BkAtlas::QueuedEntry> entries;
                if (given(a, 0)) {
                  for (const rt::Dynamic& record : a[0].asArray()->items) entries.push_back(entryOf(record));
                }
                atlas.addFromAtlasObjects(entries);
                return rt::Dynamic();
              })
      .method("bitmapSorter",
              [](A& atlas, rt::Args a) {
                // Stands in for a missing argument, so that entryOf yields an empty entry.
                const rt::Dynamic none;
                return rt::Dynamic(atlas.bitmapSorter(entryOf(given(a, 0) ? a[0] : none), entryOf(given(a, 1) ? a[1] : none)));
              })
      .method("addNodeWithSpacesAndBorders",
              [](A& atlas, rt::Args a) {
                return rt::Dynamic(atlas.addNodeWithSpacesAndBorders(graphicSource(a, 0), keyArg(a, 1), object<BkPoint>(a, 2),
                                                                     object<BkPoint>(a, 3), object<BkPoint>(a, 4),
                                                                     object<BkRect>(a, 5)));
              })
      .method("addNodeToAtlasFrames",
              [](A& atlas, rt::Args a) {
                atlas.addNodeToAtlasFrames(object<BkNode>(a, 0));
                return rt::Dynamic();
              })
      .method("deleteSubtree",
              [](A& atlas, rt::Args a) {
                atlas.deleteSubtree(object<BkNode>(a, 0));
                return rt::Dynamic();
              })
      .method("onClear", [](A& atlas, rt::Args) { atlas.onClear(); return rt::Dynamic(); })
      .method("get_graphic", [](A& atlas, rt::Args) { return rt::Dynamic(atlas.get_graphic()); })
      .method("get_width", [](A& atlas, rt::Args) { return rt::Dynamic(atlas.get_width()); })
      .method("get_height", [](A& atlas, rt::Args) { return rt::Dynamic(atlas.get_height()); })
      .method("set_width", [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.set_width(integer(a, 0))); })
      .method("set_height", [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.set_height(integer(a, 0))); })
      .method("set_minWidth", [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.set_minWidth(integer(a, 0))); })
      .method("set_minHeight", [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.set_minHeight(integer(a, 0))); })
      .method("set_maxWidth", [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.set_maxWidth(integer(a, 0))); })
      .method("set_maxHeight", [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.set_maxHeight(integer(a, 0))); })
      .method("set_powerOfTwo", [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.set_powerOfTwo(flag(a, 0))); })
      .method("set_persist", [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.set_persist(flag(a, 0))); })
      .method("set_bitmapData",
              [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.set_bitmapData(object<Bitmap>(a, 0))); })
      .staticMethod("needToDivideHorizontally", [](rt::Args a) {
        auto node = object<BkNode>(a, 0);
        // The method takes the node by reference, so a missing node has to be rejected before it
        // is dereferenced.
        if (!node) throw rt::Error("A node is required as argument 1");
        return rt::Dynamic(BkAtlas::needToDivideHorizontally(*node, integer(a, 1), integer(a, 2)));
      });
}

}  // namespace

void BkAtlas::registerClass() {
  // Makes repeated calls harmless: the class is registered once.
  if (rt::ClassRegistry::instance().classOf<BkAtlas>() != nullptr) return;
  using A = BkAtlas;
  rt::ClassBuilder<A> builder("brindlekit.graphics.atlas.BkAtlas");
  builder.factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Missing arguments mean no power-of-two rounding, a border of 1 and no rotation. Missing
        // points stay null, and the constructor then uses its default sizes.
        return rt::make<A>(value<std::string>(a, 0, ""), value<bool>(a, 1, false), value<int32_t>(a, 2, 1),
                           value<bool>(a, 3, false), object<BkPoint>(a, 4), object<BkPoint>(a, 5));
      })
      .field<&A::root>("root")
      // Made from the bitmap on first read of `graphic`, which keeps it.
      .accessor("_graphic", [](rt::Object& o) { return rt::Dynamic(static_cast<A&>(o).cachedGraphic()); })
      // The queue is drained by the packing step, so it is read-only.
      .accessor("_tempStorage",
                [](rt::Object& o) {
                  const auto& queue = static_cast<A&>(o).tempStorage();
                  // Null means that no queue was started, which differs from a started queue that
                  // is still empty.
                  if (!queue) return rt::Dynamic();
                  auto array = rt::make<rt::DynamicArray>();
                  for (const auto& entry : *queue) {
                    auto record = rt::make<rt::AnonObject>();
                    record->set("bmd", rt::Dynamic(entry.bmd));
                    // A missing key is kept as null, the same form that entryOf reads back.
                    record->set("keyStr", entry.keyStr ? rt::Dynamic(*entry.keyStr) : rt::Dynamic());
                    array->push(rt::Dynamic(record));
                  }
                  return rt::Dynamic(array);
                })
      .field<&A::name>("name")
      .accessor("nodes", &nodesOf, &setNodesOf)
      .property<&A::bitmapData, &A::set_bitmapData>("bitmapData")
      .property<&A::persist, &A::set_persist>("persist")
      .field<&A::border>("border")
      .accessor<&A::get_width, &A::set_width>("width")
      .accessor<&A::get_height, &A::set_height>("height")
      .property<&A::minWidth, &A::set_minWidth>("minWidth")
      .property<&A::minHeight, &A::set_minHeight>("minHeight")
      .property<&A::maxWidth, &A::set_maxWidth>("maxWidth")
      .property<&A::maxHeight, &A::set_maxHeight>("maxHeight")
      .field<&A::allowRotation>("allowRotation")
      .property<&A::powerOfTwo, &A::set_powerOfTwo>("powerOfTwo")
      .accessor<&A::get_graphic>("graphic")
      .method("addNode",
              [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.addNode(graphicSource(a, 0), keyArg(a, 1))); })
      .method("getNode",
              [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.getNode(value<std::string>(a, 0, ""))); })
      .method("hasNodeWithName",
              [](A& atlas, rt::Args a) { return rt::Dynamic(atlas.hasNodeWithName(value<std::string>(a, 0, ""))); })
      .method("getAtlasFrames", [](A& atlas, rt::Args) { return rt::Dynamic(atlas.getAtlasFrames()); })
      .method("getLibGdxData", [](A& atlas, rt::Args) { return rt::Dynamic(atlas.getLibGdxData()); })
      .method("getNextPowerOfTwo", [](A&, rt::Args a) { return rt::Dynamic(getNextPowerOfTwo(number(a, 0))); })
      .method("clear",
              [](A& atlas, rt::Args) {
                atlas.clear();
                return rt::Dynamic();
              })
      .method("destroy", [](A& atlas, rt::Args) {
        atlas.destroy();
        return rt::Dynamic();
      });
  registerPackingSteps(builder);
}

}  // namespace brindlekit
