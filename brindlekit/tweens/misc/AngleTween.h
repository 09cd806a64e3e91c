#pragma once
// Tweens an angle in degrees and can write it to a sprite. The angle runs
// straight from the first to the last value (no shortest-way correction);
// the sprite receives it wrapped into (−360, 360) with the sign kept.
#include "brindlekit/BkSprite.h"
#include "brindlekit/tweens/BkTween.h"

namespace brindlekit {

class AngleTween : public BkTween {
 public:
  explicit AngleTween(const TweenOptions& options = {}, BkTweenManager* manager = nullptr)
      : BkTween(options, manager) {}

  AngleTween* tween(double fromAngle, double toAngle, double duration,
                    const rt::Ref<BkSprite>& sprite = nullptr);

  void destroy() override;
  void update(double elapsed) override;
  bool isTweenOf(const rt::Object* object, std::string_view field = {}) const override;

  double angle = 0;
  rt::Ref<BkSprite> sprite;
  double _start = 0;
  double _range = 0;
};

}  // namespace brindlekit
