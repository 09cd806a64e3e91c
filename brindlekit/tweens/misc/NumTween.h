#pragma once
// Tweens a bare number and hands each new value to a function; sound fades
// and other plain values use it.
#include <functional>

#include "brindlekit/tweens/BkTween.h"

namespace brindlekit {

using NumTweenFunction = std::function<void(double)>;

class NumTween : public BkTween {
 public:
  explicit NumTween(const TweenOptions& options = {}, BkTweenManager* manager = nullptr)
      : BkTween(options, manager) {}

  NumTween* tween(double fromValue, double toValue, double duration,
                  NumTweenFunction tweenFunction = nullptr);

  void destroy() override;
  void update(double elapsed) override;

  double value = 0;
  NumTweenFunction _tweenFunction;
  double _start = 0;
  double _range = 0;
};

}  // namespace brindlekit
