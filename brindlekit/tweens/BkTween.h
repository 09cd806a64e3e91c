#pragma once
// The base of every tween: turns the seconds that pass into a progress value
// `scale` (0 → 1, or 1 → 0 when running backward), shaped by an optional ease,
// and ends, repeats or bounces by its type. Subclasses run the base `update`
// first and then apply `scale` to their target. A tween belongs to a
// BkTweenManager, which steps the active ones and calls `finish` on those
// that reached the end of a run after it has stepped all of them.
#include <string>
#include <string_view>
#include <vector>

#include "brindlekit/tweens/TweenOptions.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/Weak.h"

namespace brindlekit {

class BkTweenManager;
class VarTween;
class NumTween;
class AngleTween;
class ColorTween;
class LinearMotion;
class QuadMotion;
class CubicMotion;
class CircularMotion;
class LinearPath;
class QuadPath;
class BkSprite;
class BkObject;
class BkPoint;
class BkColor;

class BkTween : public rt::Object, public IBkDestroyable {
 public:
  // Base types; BACKWARD may be or-ed onto any of them.
  static constexpr int PERSIST = 1;
  static constexpr int LOOPING = 2;
  static constexpr int PINGPONG = 4;
  static constexpr int ONESHOT = 8;
  static constexpr int BACKWARD = 16;

  // The manager of tweens built without one; set by the plug-in front end.
  static inline BkTweenManager* globalManager = nullptr;

  explicit BkTween(const TweenOptions& options = {}, BkTweenManager* manager = nullptr);

  // Entry points on the global manager; see the manager's factories.
  static rt::Ref<VarTween> tween(const rt::Dynamic& object, const rt::Dynamic& values,
                                 double duration = 1, const TweenOptions& options = {});
  static rt::Ref<NumTween> num(double fromValue, double toValue, double duration = 1,
                               const TweenOptions& options = {},
                               std::function<void(double)> tweenFunction = nullptr);
  static rt::Ref<AngleTween> angle(const rt::Ref<BkSprite>& sprite, double fromAngle,
                                   double toAngle, double duration = 1,
                                   const TweenOptions& options = {});
  static rt::Ref<ColorTween> color(const rt::Ref<BkSprite>& sprite, double duration,
                                   BkColor fromColor, BkColor toColor,
                                   const TweenOptions& options = {});
  static rt::Ref<LinearMotion> linearMotion(const rt::Ref<BkObject>& object, double fromX,
                                            double fromY, double toX, double toY,
                                            double durationOrSpeed = 1, bool useDuration = true,
                                            const TweenOptions& options = {});
  static rt::Ref<QuadMotion> quadMotion(const rt::Ref<BkObject>& object, double fromX,
                                        double fromY, double controlX, double controlY,
                                        double toX, double toY, double durationOrSpeed = 1,
                                        bool useDuration = true, const TweenOptions& options = {});
  static rt::Ref<CubicMotion> cubicMotion(const rt::Ref<BkObject>& object, double fromX,
                                          double fromY, double aX, double aY, double bX,
                                          double bY, double toX, double toY, double duration = 1,
                                          const TweenOptions& options = {});
  static rt::Ref<CircularMotion> circularMotion(const rt::Ref<BkObject>& object, double centerX,
                                                double centerY, double radius, double angle,
                                                bool clockwise, double durationOrSpeed = 1,
                                                bool useDuration = true,
                                                const TweenOptions& options = {});
  static rt::Ref<LinearPath> linearPath(const rt::Ref<BkObject>& object,
                                        const std::vector<rt::Ref<BkPoint>>* points,
                                        double durationOrSpeed = 1, bool useDuration = true,
                                        const TweenOptions& options = {});
  static rt::Ref<QuadPath> quadPath(const rt::Ref<BkObject>& object,
                                    const std::vector<rt::Ref<BkPoint>>* points,
                                    double durationOrSpeed = 1, bool useDuration = true,
                                    const TweenOptions& options = {});
  static void cancelTweensOf(const rt::Dynamic& object,
                             const std::vector<std::string>* fieldPaths = nullptr);
  static void completeTweensOf(const rt::Dynamic& object,
                               const std::vector<std::string>* fieldPaths = nullptr);

  // Fills in the defaults of an options record (an absent type becomes ONESHOT).
  static TweenOptions resolveTweenOptions(const TweenOptions& options);

  void destroy() override;
  virtual void update(double elapsed);
  virtual BkTween* start();
  virtual void onEnd();
  // `field` empty means "any field".
  virtual bool isTweenOf(const rt::Object* object, std::string_view field = {}) const;

  BkTween* then(const rt::Ref<BkTween>& tween);
  BkTween* wait(double delay);
  BkTween* addChainedTween(const rt::Ref<BkTween>& tween);
  void cancel();
  void cancelChain();
  void finish();
  void setVarsOnEnd();
  void processTweenChain();
  void doNextTween(const rt::Ref<BkTween>& tween);
  // Appends the rest of a chain after this tween's own chained tweens.
  void setChain(std::vector<rt::Ref<BkTween>> chain);
  void restart();
  BkTween* setDelays(std::optional<double> startDelay, std::optional<double> loopDelay);

  double set_startDelay(double seconds);
  double set_loopDelay(double seconds);
  double get_percent() const;
  double set_percent(double share);
  int set_type(int type);
  bool set_active(bool active);

  // Not owned (the manager owns its tweens); reads as null once the manager is freed.
  rt::Weak<BkTweenManager> manager;
  bool active = false;
  double duration = 0;
  EaseFunction ease;
  TweenCallback onStart;
  TweenCallback onUpdate;
  TweenCallback onComplete;
  int type = ONESHOT;
  bool finished = false;
  double scale = 0;
  bool backward = false;
  int executions = 0;
  double startDelay = 0;
  double loopDelay = 0;
  double _secondsSinceStart = 0;
  double _delayToUse = 0;
  bool _running = false;
  bool _waitingForRestart = false;
  // Tweens parked until this one ends; they are held only here.
  std::vector<rt::Ref<BkTween>> _chainedTweens;
  rt::Ref<BkTween> _nextTweenInChain;

 protected:
  // Calls a callback slot so that the callback may cancel or destroy this
  // tween, or replace the slot, while it runs.
  void fire(TweenCallback& slot);
  // Changes whenever destroy() runs, so a caller can tell whether a callback
  // it ran destroyed the tween.
  unsigned destroyGeneration() const { return destroyGeneration_; }

 private:
  void endRun();
  void loopRun();
  double delayOfRun() const { return executions > 0 ? loopDelay : startDelay; }
  double progressOf(double seconds) const;

  unsigned destroyGeneration_ = 0;
};

}  // namespace brindlekit
