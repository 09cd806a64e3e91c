/*
 * Carries a tween through its runs on one clock, _secondsSinceStart, which counts the delay as
 * well as the run. start() zeroes the clock, update() advances it and derives scale until it marks
 * the run finished, and finish() then fires onComplete and either restarts or ends the tween.
 * Ending and cancelling both pass through onEnd(), which hands the parked chain on to its next
 * tween. Callbacks may cancel the tween in the middle of this, so update() and finish() hold a
 * reference to it. The static entry points forward to the global manager.
 */
#include "brindlekit/tweens/BkTween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brindlekit/tweens/BkTweenManager.h"
#include "runtime/Error.h"

namespace brindlekit {

BkTween::BkTween(const TweenOptions& options, BkTweenManager* owner) {
  const TweenOptions resolved = resolveTweenOptions(options);
  // The dereference relies on resolveTweenOptions having filled in an absent type. Going through
  // set_type also sets backward to match.
  set_type(*resolved.type);
  onStart = resolved.onStart;
  onUpdate = resolved.onUpdate;
  onComplete = resolved.onComplete;
  ease = resolved.ease;
  setDelays(resolved.startDelay, resolved.loopDelay);
  manager = owner ? owner : globalManager;
}

namespace {

// The entry points need the global manager; using them before the plug-in
// front end made it is a programming error worth a clear message.
BkTweenManager& global() {
  if (!BkTween::globalManager) throw rt::Error("BkTween.globalManager is not set up yet.");
  return *BkTween::globalManager;
}

}  // namespace

rt::Ref<VarTween> BkTween::tween(const rt::Dynamic& object, const rt::Dynamic& values,
                                 double duration, const TweenOptions& options) {
  return global().tween(object, values, duration, options);
}

rt::Ref<NumTween> BkTween::num(double fromValue, double toValue, double duration,
                               const TweenOptions& options,
                               std::function<void(double)> tweenFunction) {
  return global().num(fromValue, toValue, duration, options, std::move(tweenFunction));
}

rt::Ref<AngleTween> BkTween::angle(const rt::Ref<BkSprite>& sprite, double fromAngle,
                                   double toAngle, double duration, const TweenOptions& options) {
  return global().angle(sprite, fromAngle, toAngle, duration, options);
}

rt::Ref<ColorTween> BkTween::color(const rt::Ref<BkSprite>& sprite, double duration,
                                   BkColor fromColor, BkColor toColor,
                                   const TweenOptions& options) {
  return global().color(sprite, duration, fromColor, toColor, options);
}

rt::Ref<LinearMotion> BkTween::linearMotion(const rt::Ref<BkObject>& object, double fromX,
                                            double fromY, double toX, double toY,
                                            double durationOrSpeed, bool useDuration,
                                            const TweenOptions& options) {
  return global().linearMotion(object, fromX, fromY, toX, toY, durationOrSpeed, useDuration,
                               options);
}

rt::Ref<QuadMotion> BkTween::quadMotion(const rt::Ref<BkObject>& object, double fromX,
                                        double fromY, double controlX, double controlY,
                                        double toX, double toY, double durationOrSpeed,
                                        bool useDuration, const TweenOptions& options) {
  return global().quadMotion(object, fromX, fromY, controlX, controlY, toX, toY, durationOrSpeed,
                             useDuration, options);
}

rt::Ref<CubicMotion> BkTween::cubicMotion(const rt::Ref<BkObject>& object, double fromX,
                                          double fromY, double aX, double aY, double bX,
                                          double bY, double toX, double toY, double duration,
                                          const TweenOptions& options) {
  return global().cubicMotion(object, fromX, fromY, aX, aY, bX, bY, toX, toY, duration, options);
}

rt::Ref<CircularMotion> BkTween::circularMotion(const rt::Ref<BkObject>& object, double centerX,
                                                double centerY, double radius, double angle,
                                                bool clockwise, double durationOrSpeed,
                                                bool useDuration, const TweenOptions& options) {
  return global().circularMotion(object, centerX, centerY, radius, angle, clockwise,
                                 durationOrSpeed, useDuration, options);
}

rt::Ref<LinearPath> BkTween::linearPath(const rt::Ref<BkObject>& object,
                                        const std::vector<rt::Ref<BkPoint>>* points,
                                        double durationOrSpeed, bool useDuration,
                                        const TweenOptions& options) {
  return global().linearPath(object, points, durationOrSpeed, useDuration, options);
}

rt::Ref<QuadPath> BkTween::quadPath(const rt::Ref<BkObject>& object,
                                    const std::vector<rt::Ref<BkPoint>>* points,
                                    double durationOrSpeed, bool useDuration,
                                    const TweenOptions& options) {
  return global().quadPath(object, points, durationOrSpeed, useDuration, options);
}

void BkTween::cancelTweensOf(const rt::Dynamic& object, const std::vector<std::string>* fieldPaths) {
  global().cancelTweensOf(object, fieldPaths);
}

void BkTween::completeTweensOf(const rt::Dynamic& object,
                               const std::vector<std::string>* fieldPaths) {
  global().completeTweensOf(object, fieldPaths);
}

TweenOptions BkTween::resolveTweenOptions(const TweenOptions& options) {
  TweenOptions resolved = options;
  // Only an absent type is filled in here. A type given as 0 passes through and is turned into
  // ONESHOT by set_type, and absent delays become 0 in setDelays.
  if (!resolved.type) resolved.type = ONESHOT;
  return resolved;
}

void BkTween::destroy() {
  // Lets fire() see that the callback it was running destroyed the tween, so that it does not put
  // that callback back into the slot cleared here.
  ++destroyGeneration_;
  ease = nullptr;
  onStart = nullptr;
  onUpdate = nullptr;
  onComplete = nullptr;
  manager = nullptr;
  _chainedTweens.clear();
  _nextTweenInChain = nullptr;
}

double BkTween::progressOf(double seconds) const {
  // A zero-length run is over as soon as its delay has passed.
  if (duration == 0) return 1;
  // Held at 0 while the delay lasts but not capped above: 1.5 seconds into a run of 1 second gives
  // 1.5, and update() relies on its own end check for the last value.
  return std::max(seconds, 0.0) / duration;
}

void BkTween::update(double elapsed) {
  const double delay = delayOfRun();
  _secondsSinceStart += elapsed;
  if (_secondsSinceStart < delay) return;

  rt::Ref<BkTween> keepAlive(this);  // a callback may cancel and release us
  scale = progressOf(_secondsSinceStart - delay);
  // The ease works on forward progress and the flip comes after it. With quadIn at progress 0.25
  // the eased value is 0.0625, and a backward tween gets 0.9375.
  if (ease) scale = ease(scale);
  if (backward) scale = 1 - scale;

  // Fires once per run, since start() clears _running. The comparison is strict, so a step landing
  // exactly on the delay leaves onStart to a later step.
  if (_secondsSinceStart > delay && !_running) {
    _running = true;
    fire(onStart);
  }
  if (_secondsSinceStart >= delay + duration) {
    // Set outright because some eases miss their ends; expoOut(1), for one, is about 0.999. This
    // last step does not fire onUpdate; it only marks the tween for finish().
    scale = backward ? 0 : 1;
    finished = true;
  } else {
    fire(onUpdate);
  }
}

BkTween* BkTween::start() {
  // active is assigned directly below rather than through set_active(), which calls restart()
  // while this flag is set and would lead back here.
  _waitingForRestart = false;
  _secondsSinceStart = 0;
  // executions is not reset by a start, so a tween started again after a completed run waits
  // loopDelay, not startDelay.
  _delayToUse = executions <= 0 ? startDelay : loopDelay;
  // A zero duration still runs: it ends at its first step, so no tween (and
  // no chain behind a wait(0)) is left waiting for ever.
  active = true;
  _running = false;
  finished = false;
  return this;
}

void BkTween::finish() {
  rt::Ref<BkTween> keepAlive(this);
  // Counted before the callback, so onComplete sees the finished run included.
  ++executions;
  fire(onComplete);
  // Read after onComplete, so a callback that changes the type decides whether this tween repeats.
  const int baseType = type & ~BACKWARD;
  if (baseType == LOOPING || baseType == PINGPONG) {
    loopRun();
  } else {
    // PERSIST and ONESHOT end here; so does a mix of base types, which would
    // otherwise be found finished again on every later step.
    endRun();
  }
}

void BkTween::endRun() {
  onEnd();
  // Puts the clock at the exact end: a start delay of 0.5 and a duration of 2 give 2.5, which
  // get_percent() reads as 1 after a first run.
  _secondsSinceStart = startDelay + duration;
  const int baseType = type & ~BACKWARD;
  // A PERSIST tween stays with its manager, inactive, and can be started again. The pointer is
  // tested because onComplete may have destroyed the tween, which clears it.
  if (baseType != PERSIST && manager) manager->remove(this);
}

void BkTween::loopRun() {
  // fmod with a zero duration would give NaN, and the scale computed from it would be NaN too.
  if (duration > 0) {
    _secondsSinceStart = std::fmod(_secondsSinceStart - _delayToUse, duration) + _delayToUse;
  } else {
    _secondsSinceStart = _delayToUse;
  }
  scale = progressOf(_secondsSinceStart - _delayToUse);
  // The ends are left out of easing so that 0 and 1 stay exact; expoIn(0) would give about
  // 0.00098.
  if (ease && scale > 0 && scale < 1) scale = ease(scale);
  if ((type & ~BACKWARD) == PINGPONG) {
    backward = !backward;
    if (backward) scale = 1 - scale;
  }
  restart();
}

void BkTween::onEnd() {
  // Marks this tween inactive and finished before the next one in the chain starts.
  setVarsOnEnd();
  processTweenChain();
}

void BkTween::setVarsOnEnd() {
  set_active(false);
  _running = false;
  finished = true;
}

// The base has no target, so it matches no object; tweens that do have one override this.
bool BkTween::isTweenOf(const rt::Object*, std::string_view) const { return false; }

BkTween* BkTween::then(const rt::Ref<BkTween>& tween) { return addChainedTween(tween); }

BkTween* BkTween::wait(double delay) {
  BkTweenManager* target = globalManager ? globalManager : manager.get();
  if (!target) return this;
  // The pause is a number tween from 0 to 0 whose duration is the delay. It is parked in the chain
  // straight away, so its time starts counting only when its turn comes.
  return addChainedTween(target->num(0, 0, delay));
}

BkTween* BkTween::addChainedTween(const rt::Ref<BkTween>& tween) {
  rt::Ref<BkTween> parked = tween;  // its manager's list may hold the only other reference
  // Marks the parked tween inactive, which doNextTween() requires before it will start it. The
  // tween must not be null.
  parked->setVarsOnEnd();
  if (parked->manager) parked->manager->remove(parked.get(), false);
  _chainedTweens.push_back(std::move(parked));
  return this;
}

void BkTween::cancel() {
  rt::Ref<BkTween> keepAlive(this);
  // Cancelling ends only this tween: onEnd() still starts the next one in the chain. onComplete is
  // not fired.
  onEnd();
  if (manager) manager->remove(this);
}

void BkTween::cancelChain() {
  rt::Ref<BkTween> keepAlive(this);
  if (_nextTweenInChain) _nextTweenInChain->cancelChain();
  // Has to come before onEnd(), which would otherwise start the next parked tween.
  _chainedTweens.clear();
  onEnd();
  if (manager) manager->remove(this);
}

void BkTween::processTweenChain() {
  if (_chainedTweens.empty()) return;
  std::vector<rt::Ref<BkTween>> chain = std::move(_chainedTweens);
  // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly.
  _chainedTweens.clear();
  rt::Ref<BkTween> next = chain.front();
  chain.erase(chain.begin());
  _nextTweenInChain = next;
  // The rest of the chain travels with the tween that runs next.
  next->setChain(std::move(chain));
  doNextTween(next);
}

void BkTween::doNextTween(const rt::Ref<BkTween>& tween) {
  // A tween that is already active is left alone, as starting it again would set its clock back to
  // 0.
  if (!tween->active) {
    tween->start();
    if (manager) manager->add(tween, false);
  }
}

void BkTween::setChain(std::vector<rt::Ref<BkTween>> chain) {
  for (auto& tween : chain) _chainedTweens.push_back(std::move(tween));
}

void BkTween::restart() {
  if (active) {
    start();
  } else {
    // Remembered until set_active(true), which then performs the start.
    _waitingForRestart = true;
  }
}

BkTween* BkTween::setDelays(std::optional<double> start, std::optional<double> loop) {
  set_startDelay(start.value_or(0));
  set_loopDelay(loop.value_or(0));
  return this;
}

double BkTween::set_startDelay(double seconds) {
  const double d = std::abs(seconds);
  // After a completed run _delayToUse holds a loop delay, which a new start delay must not
  // overwrite. A negative value counts by its size: -0.5 becomes 0.5.
  if (executions == 0) _delayToUse = d;
  startDelay = d;
  return d;
}

double BkTween::set_loopDelay(double seconds) {
  const double d = std::abs(seconds);
  // During the first run the start delay is in force, so only the stored loopDelay changes.
  if (executions > 0) {
    _secondsSinceStart = duration * progressOf(_secondsSinceStart - _delayToUse) +
                         std::max(d - loopDelay, 0.0);
    _delayToUse = d;
  }
  loopDelay = d;
  return d;
}

// The share of time passed, before easing and direction, so it can differ from scale.
double BkTween::get_percent() const { return progressOf(_secondsSinceStart - _delayToUse); }

double BkTween::set_percent(double share) {
  // The inverse of get_percent(): with a duration of 2 and a delay of 0.5, a share of 0.25 puts
  // the clock at 1. scale follows at the next update().
  _secondsSinceStart = duration * share + _delayToUse;
  return _secondsSinceStart;
}

int BkTween::set_type(int value) {
  if (value == 0) value = ONESHOT;
  // BACKWARD alone names no base type, so 16 becomes 17, PERSIST run backward.
  if (value == BACKWARD) value = PERSIST | BACKWARD;
  type = value;
  backward = (type & BACKWARD) != 0;
  return type;
}

bool BkTween::set_active(bool value) {
  active = value;
  if (_waitingForRestart) restart();
  return value;
}

void BkTween::fire(TweenCallback& slot) {
  if (!slot) return;
  const unsigned generation = destroyGeneration_;
  // Moving the callback out keeps it alive while it runs, even if it replaces the slot or
  // destroy() clears it. The caller must hold a reference to the tween, since members are read
  // again afterwards.
  TweenCallback running = std::move(slot);
  slot = nullptr;
  running(this);
  // Put the callback back unless it replaced itself or destroyed the tween.
  if (!slot && generation == destroyGeneration_) slot = std::move(running);
}

}  // namespace brindlekit
