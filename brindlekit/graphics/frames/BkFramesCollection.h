#pragma once
// The ordered, named frames cut from one cached graphic. A frame's index in
// `frames` is its frame number; `framesHash` finds named frames, the first
// frame added under a name owning it. Tile, atlas and image collections
// derive from it and implement addBorder.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "brindlekit/animation/BkAnimationSet.h"
#include "brindlekit/graphics/frames/BkFrameCollectionType.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkFrame;
class BkGraphic;
class BkPoint;
class BkRect;

class BkFramesCollection : public rt::Object, public IBkDestroyable {
 public:
  // Tolerance of every "equal parameters" comparison of cut frames.
  static constexpr double EPSILON = 0.0000001;

  BkFramesCollection(rt::Ref<BkGraphic> parent, std::optional<BkFrameCollectionType> type,
                     rt::Ref<BkPoint> border = nullptr);
  ~BkFramesCollection() override;
  // Registers the collection with its graphic (needs a Ref to this).
  void construct() override;

  int32_t get_numFrames() const { return static_cast<int32_t>(frames.size()); }
  rt::Ref<BkFrame> getByName(const std::string& name) const;
  rt::Ref<BkFrame> getByIndex(int32_t index) const;
  int32_t getIndexByName(const std::optional<std::string>& name) const;
  int32_t getFrameIndex(const rt::Ref<BkFrame>& frame) const;
  rt::Ref<BkFrame> addEmptyFrame(const rt::Ref<BkRect>& size);
  rt::Ref<BkFrame> addSpriteSheetFrame(const rt::Ref<BkRect>& region);
  rt::Ref<BkFrame> addAtlasFrame(const rt::Ref<BkRect>& frame, const rt::Ref<BkPoint>& sourceSize,
                                 const rt::Ref<BkPoint>& offset, std::optional<std::string> name = std::nullopt,
                                 int32_t angle = 0, bool flipX = false, bool flipY = false);
  const rt::Ref<BkRect>& checkFrame(const rt::Ref<BkRect>& frame,
                                    const std::optional<std::string>& name = std::nullopt) const;
  rt::Ref<BkFrame> pushFrame(const rt::Ref<BkFrame>& frame);
  // A collection of the same kind with every frame shaved by the border.
  virtual rt::Ref<BkFramesCollection> addBorder(const rt::Ref<BkPoint>& border);
  void destroy() override;
  std::string toString() const;
  bool isDestroyed() const { return destroyed_; }

  // Animation lists that many sprites showing these frames share, under the
  // name their user gives them (none yet: null). They die with the frames.
  rt::Ref<BkAnimationSet> sharedAnimations(const std::string& key) const;
  void shareAnimations(const std::string& key, rt::Ref<BkAnimationSet> set);

  std::vector<rt::Ref<BkFrame>> frames;
  std::unordered_map<std::string, rt::Ref<BkFrame>> framesHash;
  rt::Ref<BkGraphic> parent;
  std::optional<BkFrameCollectionType> type;
  rt::Ref<BkPoint> border;

 private:
  bool destroyed_ = false;
  std::unordered_map<std::string, rt::Ref<BkAnimationSet>> animationSets_;
};

}  // namespace brindlekit
