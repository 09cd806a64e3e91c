#pragma once
// The options record a tween is constructed with. Absent keys take the
// defaults the tween base documents: ONESHOT, no callbacks, linear progress,
// no delays.
#include <functional>
#include <optional>

#include "runtime/Dynamic.h"

namespace brindlekit {

class BkTween;

// Called with the tween as its only argument.
using TweenCallback = std::function<void(BkTween*)>;
// Maps linear progress to eased progress; BkEase supplies the usual curves.
using EaseFunction = std::function<double(double)>;

struct TweenOptions {
  std::optional<int> type;
  TweenCallback onStart;
  TweenCallback onUpdate;
  TweenCallback onComplete;
  EaseFunction ease;
  std::optional<double> startDelay;
  std::optional<double> loopDelay;

  // Reads a record with the keys "type", "onStart", "onUpdate", "onComplete",
  // "ease", "startDelay" and "loopDelay" (scripts and layouts pass options
  // this way); null gives the defaults. Functions are called through their
  // function values.
  static TweenOptions from(const rt::Dynamic& record);
};

}  // namespace brindlekit
