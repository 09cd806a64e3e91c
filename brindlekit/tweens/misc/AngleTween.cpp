/*
 * Computes the angle at each step from the start, the range and the base class's progress rather
 * than adding to the last angle, so rounding errors do not build up.
 */
#include "brindlekit/tweens/misc/AngleTween.h"

#include <cmath>

namespace brindlekit {

AngleTween* AngleTween::tween(double fromAngle, double toAngle, double seconds,
                              const rt::Ref<BkSprite>& target) {
  angle = _start = fromAngle;
  duration = seconds;
  _range = toAngle - fromAngle;
  sprite = target;
  if (sprite) sprite->set_angle(std::fmod(fromAngle, 360));
  start();
  return this;
}

void AngleTween::update(double elapsed) {
  BkTween::update(elapsed);
  angle = _start + _range * scale;
  // fmod keeps the sign: 450 is written as 90 and −450 as −90, while angle itself stays unwrapped.
  if (sprite) sprite->set_angle(std::fmod(angle, 360));
}

bool AngleTween::isTweenOf(const rt::Object* object, std::string_view field) const {
  return sprite && sprite.get() == object && (field.empty() || field == "angle");
}

void AngleTween::destroy() {
  BkTween::destroy();
  sprite = nullptr;
}

}  // namespace brindlekit
