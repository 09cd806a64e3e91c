/*
 * Tween bookkeeping runs through one vector of references: the factories append a tween, update
 * moves the active entries and then finishes the ended ones, and remove, clear and the by-object
 * searches take entries out or act on them. Callbacks can re-enter the manager, so the loops that
 * call out go by index and hold their own reference to the entry in hand. A factory lists its
 * tween after the set-up that starts it, so one whose set-up throws is not listed.
 */
#include "brindlekit/tweens/BkTweenManager.h"

#include <limits>
#include <utility>

#include "brindlekit/tweens/TweenTargets.h"
#include "runtime/Error.h"

namespace brindlekit {

// The listener's lambda holds a bare this, which is why destroy stops it; until then a state
// switch runs clear.
BkTweenManager::BkTweenManager() {
  set_visible(false);
  stateSwitch_.listen([this] { clear(); });
}

// The list takes its own reference before start runs, so code run by start finds the tween listed.
// Null is ignored; duplicates are not checked, so a caller adds a tween once.
void BkTweenManager::addTween(BkTween* tween, bool start) {
  if (!tween) return;
  _tweens.emplace_back(tween);
  if (start) tween->start();
}

// The tween is switched off, and destroyed unless told otherwise, even when it is not in the list.
// The search comes after destroy so that the index it finds is still right when the swap uses it.
BkTween* BkTweenManager::remove(BkTween* tween, bool destroy) {
  if (!tween) return nullptr;
  rt::Ref<BkTween> keepAlive(tween);  // the list may hold the last reference
  tween->set_active(false);
  if (destroy) tween->destroy();
  for (size_t i = 0; i < _tweens.size(); ++i) {
    if (_tweens[i].get() != tween) continue;
    // Filling the hole from the end avoids shifting: removing B from A, B, C, D leaves A, D, C.
    _tweens[i] = std::move(_tweens.back());
    _tweens.pop_back();
    break;
  }
  return tween;
}

void BkTweenManager::update(double elapsed) {
  // Taking the buffer into a local gives a nested update, made from a callback, a vector of its
  // own instead of this half-filled one.
  std::vector<rt::Ref<BkTween>> finished = std::move(finishedScratch_);
  finished.clear();
  // The length is read again before each entry: callbacks may add or remove.
  for (size_t i = 0; i < _tweens.size(); ++i) {
    rt::Ref<BkTween> tween = _tweens[i];
    if (!tween->active) continue;
    tween->update(elapsed);
    if (tween->finished) finished.push_back(std::move(tween));
  }
  // The references gathered in the pass keep each tween alive up to its finish call, even if an
  // earlier finish took it off the list.
  for (size_t i = 0; i < finished.size(); ++i) finished[i]->finish();
  // Clearing drops those references at once but keeps the capacity, which goes back to the member
  // for the next step.
  finished.clear();
  finishedScratch_ = std::move(finished);
}

void BkTweenManager::destroy() {
  BkBasic::destroy();
  stateSwitch_.stop();
}

// Each tween is switched off and destroyed while the list still stands; finish is not called from
// here.
void BkTweenManager::clear() {
  for (size_t i = 0; i < _tweens.size(); ++i) {
    rt::Ref<BkTween> tween = _tweens[i];
    if (!tween) continue;
    tween->set_active(false);
    tween->destroy();
  }
  _tweens.clear();
}

// A looping or ping-pong tween has no last run to jump to, so it is left alone. type holds bit
// flags, so LOOPING together with BACKWARD still counts as looping. For the rest, the largest
// double serves as an elapsed time beyond any duration.
void BkTweenManager::complete(BkTween* tween) {
  const bool loops = (tween->type & (BkTween::LOOPING | BkTween::PINGPONG)) != 0;
  if (!loops && tween->active) tween->update(std::numeric_limits<double>::max());
}

void BkTweenManager::completeAll() {
  for (size_t i = 0; i < _tweens.size(); ++i) {
    rt::Ref<BkTween> tween = _tweens[i];
    complete(tween.get());
  }
}

void BkTweenManager::forEach(const std::function<void(BkTween*)>& function) {
  for (size_t i = 0; i < _tweens.size(); ++i) {
    rt::Ref<BkTween> tween = _tweens[i];
    function(tween.get());
  }
}

void BkTweenManager::cancelTweensOf(const rt::Dynamic& object,
                                    const std::vector<std::string>* fieldPaths) {
  forEachTweensOf(object, fieldPaths, [](BkTween* tween) { tween->cancel(); });
}

// The checks in complete still apply, so looping and inactive tweens of the object stay as they
// are.
void BkTweenManager::completeTweensOf(const rt::Dynamic& object,
                                      const std::vector<std::string>* fieldPaths) {
  forEachTweensOf(object, fieldPaths, [](BkTween* tween) { complete(tween); });
}

void BkTweenManager::forEachTweensOf(const rt::Dynamic& object,
                                     const std::vector<std::string>* fieldPaths,
                                     const std::function<void(BkTween*)>& function) {
  if (object.isNull()) throw rt::Error("Cannot cancel tween variables of an object that is null.");
  // Walking from the end keeps cancellation safe: a removal moves the last
  // tween, which the walk has already passed, into the freed slot.
  if (!fieldPaths || fieldPaths->empty()) {
    const rt::Object* target = TweenTargets::identity(object);
    // Testing before the decrement lets an unsigned index run 2, 1, 0 for three tweens and stop
    // without wrapping.
    for (size_t i = _tweens.size(); i-- > 0;) {
      // One call may remove several tweens. If it empties a list of four at index 3, indexes 2, 1
      // and 0 are past the end and are skipped.
      if (i >= _tweens.size()) continue;
      rt::Ref<BkTween> tween = _tweens[i];
      if (tween->isTweenOf(target)) function(tween.get());
    }
    return;
  }
  std::vector<TweenTargets::FieldTarget> targets;
  for (const std::string& path : *fieldPaths) {
    // Paths are resolved once, before the walk. One that does not resolve is dropped; if none is
    // left, no tween matches, unlike a call without paths, which matches every tween of the
    // object.
    if (auto target = TweenTargets::resolvePath(object, path)) targets.push_back(std::move(*target));
  }
  for (size_t i = _tweens.size(); i-- > 0;) {
    if (i >= _tweens.size()) continue;
    rt::Ref<BkTween> tween = _tweens[i];
    for (const auto& target : targets) {
      if (tween->isTweenOf(TweenTargets::identity(target.object), target.field)) {
        function(tween.get());
        // A tween that changes two of the named fields, say x and y, must reach the function once.
        break;
      }
    }
  }
}

rt::Ref<VarTween> BkTweenManager::tween(const rt::Dynamic& object, const rt::Dynamic& values,
                                        double duration, const TweenOptions& options) {
  auto tween = rt::make<VarTween>(options, this);
  tween->tween(object, values, duration);
  // add keeps its default start of false, as the set-up above has already started the tween.
  return add(tween);
}

rt::Ref<NumTween> BkTweenManager::num(double fromValue, double toValue, double duration,
                                      const TweenOptions& options, NumTweenFunction tweenFunction) {
  auto tween = rt::make<NumTween>(options, this);
  tween->tween(fromValue, toValue, duration, std::move(tweenFunction));
  return add(tween);
}

rt::Ref<AngleTween> BkTweenManager::angle(const rt::Ref<BkSprite>& sprite, double fromAngle,
                                           double toAngle, double duration,
                                           const TweenOptions& options) {
  auto tween = rt::make<AngleTween>(options, this);
  tween->tween(fromAngle, toAngle, duration, sprite);
  return add(tween);
}

rt::Ref<ColorTween> BkTweenManager::color(const rt::Ref<BkSprite>& sprite, double duration,
                                          BkColor fromColor, BkColor toColor,
                                          const TweenOptions& options) {
  auto tween = rt::make<ColorTween>(options, this);
  tween->tween(duration, fromColor, toColor, sprite);
  return add(tween);
}

rt::Ref<LinearMotion> BkTweenManager::linearMotion(const rt::Ref<BkObject>& object, double fromX,
                                                   double fromY, double toX, double toY,
                                                   double durationOrSpeed, bool useDuration,
                                                   const TweenOptions& options) {
  auto tween = rt::make<LinearMotion>(options, this);
  // The object goes in before setMotion because setMotion starts the tween.
  tween->setObject(object);
  tween->setMotion(fromX, fromY, toX, toY, durationOrSpeed, useDuration);
  return add(tween);
}

rt::Ref<QuadMotion> BkTweenManager::quadMotion(const rt::Ref<BkObject>& object, double fromX,
                                               double fromY, double controlX, double controlY,
                                               double toX, double toY, double durationOrSpeed,
                                               bool useDuration, const TweenOptions& options) {
  auto tween = rt::make<QuadMotion>(options, this);
  tween->setObject(object);
  tween->setMotion(fromX, fromY, controlX, controlY, toX, toY, durationOrSpeed, useDuration);
  return add(tween);
}

rt::Ref<CubicMotion> BkTweenManager::cubicMotion(const rt::Ref<BkObject>& object, double fromX,
                                                 double fromY, double aX, double aY, double bX,
                                                 double bY, double toX, double toY,
                                                 double duration, const TweenOptions& options) {
  auto tween = rt::make<CubicMotion>(options, this);
  tween->setObject(object);
  tween->setMotion(fromX, fromY, aX, aY, bX, bY, toX, toY, duration);
  return add(tween);
}

rt::Ref<CircularMotion> BkTweenManager::circularMotion(const rt::Ref<BkObject>& object,
                                                       double centerX, double centerY,
                                                       double radius, double angle,
                                                       bool clockwise, double durationOrSpeed,
                                                       bool useDuration,
                                                       const TweenOptions& options) {
  auto tween = rt::make<CircularMotion>(options, this);
  tween->setObject(object);
  tween->setMotion(centerX, centerY, radius, angle, clockwise, durationOrSpeed, useDuration);
  return add(tween);
}

namespace {

// Adds the points, attaches the object and sets the motion; a path that
// throws (too few points) is never listed.
template <class Path>
rt::Ref<Path> setUpPath(const rt::Ref<Path>& path, const rt::Ref<BkObject>& object,
                        const std::vector<rt::Ref<BkPoint>>* points, double durationOrSpeed,
                        bool useDuration) {
  // Points are handed over as coordinates in list order, and null entries are not allowed.
  if (points) {
    for (const auto& point : *points) path->addPoint(point->x(), point->y());
  }
  path->setObject(object);
  try {
    path->setMotion(durationOrSpeed, useDuration);
  } catch (...) {
    // Give the object its flag and the pool its points back before leaving.
    path->onEnd();
    path->destroy();
    throw;
  }
  return path;
}

}  // namespace

rt::Ref<LinearPath> BkTweenManager::linearPath(const rt::Ref<BkObject>& object,
                                               const std::vector<rt::Ref<BkPoint>>* points,
                                               double durationOrSpeed, bool useDuration,
                                               const TweenOptions& options) {
  return add(setUpPath(rt::make<LinearPath>(options, this), object, points, durationOrSpeed,
                       useDuration));
}

rt::Ref<QuadPath> BkTweenManager::quadPath(const rt::Ref<BkObject>& object,
                                           const std::vector<rt::Ref<BkPoint>>* points,
                                           double durationOrSpeed, bool useDuration,
                                           const TweenOptions& options) {
  return add(setUpPath(rt::make<QuadPath>(options, this), object, points, durationOrSpeed,
                       useDuration));
}

}  // namespace brindlekit
