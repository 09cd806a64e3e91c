/*
 * Computes the value from the start, the range and the base class's progress, then passes it to
 * the function if there is one.
 */
#include "brindlekit/tweens/misc/NumTween.h"

namespace brindlekit {

NumTween* NumTween::tween(double fromValue, double toValue, double seconds,
                          NumTweenFunction tweenFunction) {
  value = _start = fromValue;
  _range = toValue - fromValue;
  duration = seconds;
  _tweenFunction = std::move(tweenFunction);
  start();
  return this;
}

void NumTween::destroy() {
  BkTween::destroy();
  _tweenFunction = nullptr;
}

void NumTween::update(double elapsed) {
  BkTween::update(elapsed);
  value = _start + _range * scale;
  if (_tweenFunction) {
    // The function may cancel this tween, which drops the function itself.
    rt::Ref<BkTween> keepAlive(this);
    const unsigned generation = destroyGeneration();
    NumTweenFunction running = std::move(_tweenFunction);
    // A moved-from std::function is not guaranteed to be empty, and the test after the call relies
    // on emptiness.
    _tweenFunction = nullptr;
    running(value);
    // Put back only if the call neither installed another function nor destroyed the tween.
    if (!_tweenFunction && generation == destroyGeneration()) _tweenFunction = std::move(running);
  }
}

}  // namespace brindlekit
