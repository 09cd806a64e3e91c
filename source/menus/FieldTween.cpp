/*
 * Packs the name and value pairs into an anonymous object, the form in which BkTween::tween() gets
 * its targets here, and returns the tween it starts.
 */
#include "source/menus/FieldTween.h"

#include "brindlekit/tweens/misc/VarTween.h"
#include "runtime/AnonObject.h"

namespace beatwick {

rt::Ref<brindlekit::VarTween> FieldTween::to(const rt::Dynamic& object,
                                             std::initializer_list<std::pair<const char*, double>> values,
                                             double duration, brindlekit::EaseFunction ease, double startDelay,
                                             brindlekit::TweenCallback onComplete) {
  auto targets = rt::make<rt::AnonObject>();
  for (const auto& [field, value] : values) targets->set(field, value);
  brindlekit::TweenOptions options;
  options.ease = std::move(ease);
  // A delay of zero or less leaves the option as TweenOptions sets it up.
  if (startDelay > 0) options.startDelay = startDelay;
  options.onComplete = std::move(onComplete);
  return brindlekit::BkTween::tween(object, rt::Dynamic(targets), duration, options);
}

}  // namespace beatwick
