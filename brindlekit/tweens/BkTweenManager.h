#pragma once
// Holds the tweens, steps the active ones once per engine step and finishes
// those that reached the end of a run after the whole pass, so every tween
// of a step has moved before any onComplete runs. Also builds tweens through
// its factories and finds the tweens of an object to cancel or complete them.
//
// Removal swaps the last tween into the hole, so list order is not stable.
#include <string>
#include <vector>

#include "brindlekit/BkBasic.h"
#include "brindlekit/tweens/StateSwitchListener.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/misc/AngleTween.h"
#include "brindlekit/tweens/misc/ColorTween.h"
#include "brindlekit/tweens/misc/NumTween.h"
#include "brindlekit/tweens/misc/VarTween.h"
#include "brindlekit/tweens/motion/CircularMotion.h"
#include "brindlekit/tweens/motion/CubicMotion.h"
#include "brindlekit/tweens/motion/LinearMotion.h"
#include "brindlekit/tweens/motion/LinearPath.h"
#include "brindlekit/tweens/motion/QuadMotion.h"
#include "brindlekit/tweens/motion/QuadPath.h"
#include "runtime/Dynamic.h"
#include "runtime/Weak.h"

namespace brindlekit {

class BkTweenManager : public BkBasic, public rt::WeakTarget {
 public:
  BkTweenManager();

  template <class T>
  rt::Ref<T> add(const rt::Ref<T>& tween, bool start = false) {
    addTween(tween.get(), start);
    return tween;
  }
  BkTween* remove(BkTween* tween, bool destroy = true);

  void update(double elapsed) override;
  void destroy() override;
  void clear();
  void completeAll();
  void forEach(const std::function<void(BkTween*)>& function);
  // `fieldPaths` null or empty: every tween of the object; otherwise the tweens
  // of the named fields, a dotted path naming a field of a nested object.
  void cancelTweensOf(const rt::Dynamic& object, const std::vector<std::string>* fieldPaths = nullptr);
  void completeTweensOf(const rt::Dynamic& object,
                        const std::vector<std::string>* fieldPaths = nullptr);
  void forEachTweensOf(const rt::Dynamic& object, const std::vector<std::string>* fieldPaths,
                       const std::function<void(BkTween*)>& function);

  // Factories: each builds its tween on this manager, runs the tween's set-up
  // (which starts it) and lists it.
  rt::Ref<VarTween> tween(const rt::Dynamic& object, const rt::Dynamic& values, double duration = 1,
                          const TweenOptions& options = {});
  rt::Ref<NumTween> num(double fromValue, double toValue, double duration = 1,
                        const TweenOptions& options = {}, NumTweenFunction tweenFunction = nullptr);

  rt::Ref<AngleTween> angle(const rt::Ref<BkSprite>& sprite, double fromAngle, double toAngle,
                            double duration = 1, const TweenOptions& options = {});
  rt::Ref<ColorTween> color(const rt::Ref<BkSprite>& sprite, double duration, BkColor fromColor,
                            BkColor toColor, const TweenOptions& options = {});
  rt::Ref<LinearMotion> linearMotion(const rt::Ref<BkObject>& object, double fromX, double fromY,
                                     double toX, double toY, double durationOrSpeed = 1,
                                     bool useDuration = true, const TweenOptions& options = {});
  rt::Ref<QuadMotion> quadMotion(const rt::Ref<BkObject>& object, double fromX, double fromY,
                                 double controlX, double controlY, double toX, double toY,
                                 double durationOrSpeed = 1, bool useDuration = true,
                                 const TweenOptions& options = {});
  rt::Ref<CubicMotion> cubicMotion(const rt::Ref<BkObject>& object, double fromX, double fromY,
                                   double aX, double aY, double bX, double bY, double toX,
                                   double toY, double duration = 1, const TweenOptions& options = {});
  rt::Ref<CircularMotion> circularMotion(const rt::Ref<BkObject>& object, double centerX,
                                         double centerY, double radius, double angle,
                                         bool clockwise, double durationOrSpeed = 1,
                                         bool useDuration = true, const TweenOptions& options = {});
  // `points` may be null (no points added).
  rt::Ref<LinearPath> linearPath(const rt::Ref<BkObject>& object,
                                 const std::vector<rt::Ref<BkPoint>>* points,
                                 double durationOrSpeed = 1, bool useDuration = true,
                                 const TweenOptions& options = {});
  rt::Ref<QuadPath> quadPath(const rt::Ref<BkObject>& object,
                             const std::vector<rt::Ref<BkPoint>>* points,
                             double durationOrSpeed = 1, bool useDuration = true,
                             const TweenOptions& options = {});

  const std::vector<rt::Ref<BkTween>>& tweens() const { return _tweens; }

  std::vector<rt::Ref<BkTween>> _tweens;

 private:
  // Empties the manager before every state switch.
  StateSwitchListener stateSwitch_;
  void addTween(BkTween* tween, bool start);
  static void complete(BkTween* tween);

  // Reused between steps so a step in which nothing ends allocates nothing.
  std::vector<rt::Ref<BkTween>> finishedScratch_;
};

}  // namespace brindlekit
