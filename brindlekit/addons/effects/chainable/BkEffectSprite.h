#pragma once
// Shows another sprite, its target, passed through an ordered chain of
// effects every time it is drawn. Its own position is independent of the
// target's; its pixels are rebuilt from the target's frame on every draw.
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/addons/effects/chainable/IBkEffect.h"

namespace brindlekit {

class BkEffectSprite : public BkSprite {
 public:
  using Effects = std::vector<rt::Ref<rt::Object>>;

  bool effectsEnabled = true;
  rt::Ref<BkSprite> target;
  // When set, this sprite advances the target's animation.
  bool updateTargetAnimation = true;
  // Each entry is an IBkEffect; applied in order.
  Effects effects;
  // Sum of the offsets of the effects applied in the last draw.
  rt::Ref<BkPoint> _effectOffset = BkPoint::get();

  explicit BkEffectSprite(rt::Ref<BkSprite> target, Effects effects = {});
  static void registerClass();

  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  rt::Ref<BkPoint> getScreenPosition(rt::Ref<BkPoint> point = nullptr, BkCamera* camera = nullptr) override;

  // The effect behind an entry; null for an entry that is no effect.
  static IBkEffect* effectOf(const rt::Ref<rt::Object>& entry);

 private:
  void takeTargetPixels();
  void applyEffects();
};

}  // namespace brindlekit
