#pragma once
// The "tiles" transition: a grid of animated tiles over the region, each
// growing (or shrinking) after its own delay, so that a wave sweeps across
// the region in the description's direction.
#include "brindlekit/addons/transition/BkTransitionSprite.h"
#include "brindlekit/addons/transition/TransitionEffect.h"

namespace brindlekit {

class TransitionTiles : public TransitionEffect {
 public:
  rt::Ref<BkTypedGroup<BkTransitionSprite>> _grpSprites;
  bool _isCenter = false;

  explicit TransitionTiles(rt::Ref<TransitionData> data);
  void construct() override;

  void start(int32_t status) override;
  void setStatus(int32_t status) override;
  void update(double elapsed) override;
  void destroy() override;

  // Whether tiles of this description can ever reach their end: the tile
  // size is positive, the frame rate above 0 and the picture holds at least
  // three frames. A description that cannot finish must not be played.
  static bool isPlayable(const TransitionData& data);
};

}  // namespace brindlekit
