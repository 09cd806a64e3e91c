#pragma once
// The base of the tweens that move an engine object along a curve: keeps the
// curve's current point (x, y) and places the object there through its
// setPosition. While the motion runs the object is immovable; a motion that
// ends normally gives it back its earlier flag.
//
// Placing happens at the start of each update, with the point computed by
// the previous one, so the object trails the curve by one step; the step in
// which the motion finishes places it on the exact end point.
#include "brindlekit/BkObject.h"
#include "brindlekit/tweens/BkTween.h"

namespace brindlekit {

class Motion : public BkTween {
 public:
  explicit Motion(const TweenOptions& options = {}, BkTweenManager* manager = nullptr)
      : BkTween(options, manager) {}

  Motion* setObject(const rt::Ref<BkObject>& object);
  void postUpdate();

  void destroy() override;
  void update(double elapsed) override;
  void onEnd() override;
  bool isTweenOf(const rt::Object* object, std::string_view field = {}) const override;

  double x = 0;
  double y = 0;
  rt::Ref<BkObject> _object;
  bool _wasObjectImmovable = false;

 protected:
  // A duration from a length and a speed; a speed that gives no finite,
  // non-negative duration (0, negative, NaN) makes the motion arrive at its
  // first step instead of never.
  static double durationFromSpeed(double length, double speed);
};

}  // namespace brindlekit
