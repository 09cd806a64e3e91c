/*
 * Blends two colours by the base class's progress and writes the result to an optional sprite in
 * two parts, since colour and alpha are set separately.
 */
#include "brindlekit/tweens/misc/ColorTween.h"

namespace brindlekit {

ColorTween* ColorTween::tween(double seconds, BkColor fromColor, BkColor toColor,
                              const rt::Ref<BkSprite>& target) {
  endColor = toColor;
  duration = seconds;
  startColor = color = fromColor;
  sprite = target;
  start();
  return this;
}

void ColorTween::update(double elapsed) {
  BkTween::update(elapsed);
  color = BkColor::interpolate(startColor, endColor, scale);
  if (sprite) {
    sprite->set_color(static_cast<uint32_t>(static_cast<int32_t>(color)));
    // The alpha channel runs from 0 to 255 and the sprite takes a fraction: 51 becomes 0.2.
    sprite->set_alpha(color.get_alpha() / 255.0);
  }
}

bool ColorTween::isTweenOf(const rt::Object* object, std::string_view field) const {
  return sprite && sprite.get() == object && (field.empty() || field == "color");
}

void ColorTween::destroy() {
  BkTween::destroy();
  sprite = nullptr;
}

}  // namespace brindlekit
