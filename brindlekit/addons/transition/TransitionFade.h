#pragma once
// The "fade" transition: one sprite that either changes its opacity in place
// (no direction) or slides across the screen as a band with a soft edge
// (one direction component) or as a large diagonal sweep (both components).
#include <memory>
#include <string>

#include "brindlekit/BkSprite.h"
#include "brindlekit/addons/transition/TransitionEffect.h"

namespace display {
class BitmapData;
}

namespace brindlekit {

class BkTween;

class TransitionFade : public TransitionEffect {
 public:
  rt::Ref<BkSprite> back;
  std::string tweenStr;
  std::string tweenStr2;
  double tweenValStart = 0;
  double tweenValStart2 = 0;
  double tweenValEnd = 0;
  double tweenValEnd2 = 0;

  explicit TransitionFade(rt::Ref<TransitionData> data);
  ~TransitionFade() override;
  void construct() override;

  void start(int32_t status) override;
  void setTweenValues(int32_t status, double dirX, double dirY);
  rt::Ref<BkSprite> makeSprite(double dirX, double dirY, const BkRect& region);
  // The diagonal sweep's picture: 3W x 3H of the colour whose alpha falls
  // along the diagonal in the lower-right 2W x 2H.
  rt::Ref<display::BitmapData> getGradient();
  void finishTween(BkTween* tween);
  void destroy() override;

 private:
  std::shared_ptr<TransitionFade*> alive_;
  void applyStart(const std::string& property, double value);
};

}  // namespace brindlekit
