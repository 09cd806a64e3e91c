#pragma once
// The runtime atlas packer: packs bitmaps into one growing bitmap while the program runs.
//
// A tree of rectangles (BkNode, at most two children each) divides the atlas area into
// used and free parts. A new image goes into the smallest free leaf it fits (best fit,
// guillotine cuts); when nothing fits, the whole tree is wrapped and the atlas grows to
// the right or downwards, whichever gives the smaller area within the size limits,
// optionally to power-of-two sizes and optionally storing images turned by a quarter
// turn. Every packed image leaves `border` free pixels to its right and below.
//
// The bitmap grows only when an image is drawn into it, so several enlargements of the
// tree between two drawings cost one copy. Nothing is thrown: an image that cannot be
// placed gives null and leaves the atlas as it was.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/graphics/BkGraphicAsset.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "display/BitmapData.h"
#include "runtime/Object.h"

namespace rt {
class Function;
}

namespace brindlekit {

class BkAtlasFrames;
class BkFramesCollection;
class BkGraphic;
class BkNode;
class BkPoint;
class BkRect;

class BkAtlas : public rt::Object, public IBkDestroyable {
 public:
  static constexpr int32_t kDefaultMinSize = 128;
  static constexpr int32_t kDefaultMaxSize = 1024;

  // A queued image and its key.
  struct QueuedEntry {
    rt::Ref<display::BitmapData> bmd;
    std::optional<std::string> keyStr;
  };

  // Missing sizes mean 128 x 128 and 1024 x 1024. A maximum not above the minimum is the
  // minimum. Listens for state creation until destroyed.
  explicit BkAtlas(std::string name, bool powerOfTwo = false, int32_t border = 1, bool rotate = false,
                   const rt::Ref<BkPoint>& minSize = nullptr, const rt::Ref<BkPoint>& maxSize = nullptr);
  ~BkAtlas() override;

  // Packing: each gives the node holding the image, or null.
  rt::Ref<BkNode> addNode(const BkGraphicAsset& source, std::optional<std::string> key = std::nullopt);
  rt::Ref<BkNode> insertFirstNodeInRoot(const rt::Ref<display::BitmapData>& data, const std::string& key);
  rt::Ref<BkNode> tryInsert(const rt::Ref<display::BitmapData>& data, const std::string& key);
  rt::Ref<BkNode> expand(const rt::Ref<display::BitmapData>& data, const std::string& key);
  // Cuts the node into the insert rectangle and up to two remainders; places the image
  // when both the bitmap and the key are given. Returns the insert rectangle's node.
  rt::Ref<BkNode> divideNode(const rt::Ref<BkNode>& node, int32_t insertWidth, int32_t insertHeight,
                             bool divideHorizontally, const rt::Ref<display::BitmapData>& data = nullptr,
                             const std::optional<std::string>& key = std::nullopt, bool rotated = false);
  // The smallest empty leaf of that size reachable through fitting nodes, or null.
  rt::Ref<BkNode> findNodeToInsert(int32_t insertWidth, int32_t insertHeight) const;
  void wrapRoot();
  void expandRoot(double newWidth, double newHeight, bool divideHorizontally, bool decideHowToDivide = false);
  void expandBitmapData();
  // A new empty root of the minimum size; the previous tree is not destroyed here.
  void initRoot();
  static bool needToDivideHorizontally(const BkNode& node, int32_t insertWidth, int32_t insertHeight);
  static int32_t getNextPowerOfTwo(double number);

  // Several images, packed largest (or widest) first.
  BkAtlas* addNodes(const std::vector<rt::Ref<display::BitmapData>>& bitmaps,
                    const std::vector<std::optional<std::string>>& keys);
  BkAtlas* createQueue();
  BkAtlas* addToQueue(const rt::Ref<display::BitmapData>& data, std::optional<std::string> key);
  BkAtlas* generateFromQueue();
  void addFromAtlasObjects(std::vector<QueuedEntry>& entries);
  int32_t bitmapSorter(const QueuedEntry& a, const QueuedEntry& b) const;

  // Packs the image with spaces between its tiles and borders around them and cuts the
  // node into tiles; null when it cannot be placed.
  rt::Ref<BkFramesCollection> addNodeWithSpacesAndBorders(const BkGraphicAsset& source,
                                                          std::optional<std::string> key,
                                                          const rt::Ref<BkPoint>& tileSize,
                                                          const rt::Ref<BkPoint>& tileSpacing,
                                                          const rt::Ref<BkPoint>& tileBorder = nullptr,
                                                          const rt::Ref<BkRect>& region = nullptr);

  // The atlas bitmap cached under the atlas's name; null while there is no bitmap.
  rt::Ref<BkGraphic> get_graphic();
  // The graphic's zero-border atlas collection (made when missing) with a frame for
  // every packed image not yet in it; null while there is no bitmap.
  rt::Ref<BkAtlasFrames> getAtlasFrames();
  void addNodeToAtlasFrames(const rt::Ref<BkNode>& node);
  bool hasNodeWithName(const std::string& key) const { return nodes.count(key) != 0; }
  rt::Ref<BkNode> getNode(const std::string& key) const;
  // The atlas described in the libGDX texture-atlas text format.
  std::string getLibGdxData() const;

  int32_t get_width() const;
  int32_t get_height() const;
  int32_t set_width(int32_t value);
  int32_t set_height(int32_t value);
  int32_t set_minWidth(int32_t value);
  int32_t set_minHeight(int32_t value);
  int32_t set_maxWidth(int32_t value);
  int32_t set_maxHeight(int32_t value);
  bool set_powerOfTwo(bool value);
  const rt::Ref<display::BitmapData>& set_bitmapData(const rt::Ref<display::BitmapData>& value);
  bool set_persist(bool value);

  // Runs before each new state is created: destroys the atlas unless it persists with
  // its graphic still in use.
  void onClear();
  // Back to empty at the minimum size, same name and settings.
  void clear();
  void deleteSubtree(const rt::Ref<BkNode>& node);
  void destroy() override;

  // Registers "brindlekit.graphics.atlas.BkAtlas" for access by name.
  static void registerClass();

  rt::Ref<BkNode> root;
  std::string name;
  std::map<std::string, rt::Ref<BkNode>> nodes;
  rt::Ref<display::BitmapData> bitmapData;
  bool persist = false;
  int32_t border = 1;
  int32_t minWidth = kDefaultMinSize;
  int32_t minHeight = kDefaultMinSize;
  int32_t maxWidth = kDefaultMaxSize;
  int32_t maxHeight = kDefaultMaxSize;
  bool allowRotation = false;
  bool powerOfTwo = false;

  // The images queued while the atlas waits to pack them; null when none is waiting.
  const std::optional<std::vector<QueuedEntry>>& tempStorage() const { return _tempStorage; }
  // The graphic made so far, without making one.
  const rt::Ref<BkGraphic>& cachedGraphic() const { return _graphic; }

 private:
  bool exceedsLimits(int32_t width, int32_t height) const;
  int32_t powerOfTwoIfSet(int32_t value) const { return powerOfTwo ? getNextPowerOfTwo(value) : value; }
  void drawImage(const BkNode& node, const display::BitmapData& data);
  void detachFromSignals();

  rt::Ref<BkGraphic> _graphic;
  std::optional<std::vector<QueuedEntry>> _tempStorage;
  rt::Ref<rt::Function> _clearListener;
};

}  // namespace brindlekit
