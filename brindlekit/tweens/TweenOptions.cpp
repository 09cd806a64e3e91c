/*
 * Copies a loosely typed record into options key by key, leaving the defaults in place for a null
 * record.
 */
#include "brindlekit/tweens/TweenOptions.h"

#include "brindlekit/tweens/BkTween.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

namespace brindlekit {

TweenOptions TweenOptions::from(const rt::Dynamic& record) {
  TweenOptions options;
  if (record.isNull()) return options;
  auto read = [&record](std::string_view key) { return rt::Reflect::field(record, key); };
  // The type and both delays are taken only when they are numbers; otherwise the optional stays
  // empty, so a missing key can be told from an explicit 0.
  if (rt::Dynamic type = read("type"); type.isNumber()) options.type = type.toInt();
  options.onStart = rt::fromDynamic<TweenCallback>(read("onStart"));
  options.onUpdate = rt::fromDynamic<TweenCallback>(read("onUpdate"));
  options.onComplete = rt::fromDynamic<TweenCallback>(read("onComplete"));
  options.ease = rt::fromDynamic<EaseFunction>(read("ease"));
  if (rt::Dynamic delay = read("startDelay"); delay.isNumber()) options.startDelay = delay.toFloat();
  if (rt::Dynamic delay = read("loopDelay"); delay.isNumber()) options.loopDelay = delay.toFloat();
  return options;
}

}  // namespace brindlekit
