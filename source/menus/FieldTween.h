#pragma once
// Tweens of one or two numeric fields of a display object, the way the
// menus fade and slide their texts and backdrops.
#include <initializer_list>
#include <string>
#include <utility>

#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/TweenOptions.h"
#include "brindlekit/tweens/misc/VarTween.h"

namespace beatwick {

class FieldTween {
 public:
  FieldTween() = delete;

  // Moves each named field of `object` to its value over `duration` seconds.
  static rt::Ref<brindlekit::VarTween> to(const rt::Dynamic& object,
                                          std::initializer_list<std::pair<const char*, double>> values,
                                          double duration, brindlekit::EaseFunction ease,
                                          double startDelay = 0, brindlekit::TweenCallback onComplete = nullptr);
};

}  // namespace beatwick
