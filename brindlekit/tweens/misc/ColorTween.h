#pragma once
// Tweens a 32-bit ARGB colour channel by channel and can write it to a
// sprite's colour and alpha.
#include "brindlekit/BkSprite.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/util/BkColor.h"

namespace brindlekit {

class ColorTween : public BkTween {
 public:
  explicit ColorTween(const TweenOptions& options = {}, BkTweenManager* manager = nullptr)
      : BkTween(options, manager) {}

  // The sprite is not touched until the first update.
  ColorTween* tween(double duration, BkColor fromColor, BkColor toColor,
                    const rt::Ref<BkSprite>& sprite = nullptr);

  void destroy() override;
  void update(double elapsed) override;
  bool isTweenOf(const rt::Object* object, std::string_view field = {}) const override;

  BkColor color;
  BkColor startColor;
  BkColor endColor;
  rt::Ref<BkSprite> sprite;
};

}  // namespace brindlekit
