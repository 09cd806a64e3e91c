#pragma once
// A state that plays an in-transition when it is created and an
// out-transition before it lets the game leave it: a switch request starts
// the covering effect and is refused until the effect has finished; then the
// switch to the first requested state goes ahead, and the screen stays
// covered until the next state replaces this one.
//
// Once leaving has begun, the covering effect stays the state's sub-state
// until the switch: a request to open another sub-state or to close it is
// ignored, and an in-transition not yet begun is not played. Otherwise a
// pause menu, a game-over screen or the state's own in-transition (when a
// switch is requested while the state is being created) would take the
// effect's place, it would never finish, and the state could never be left.
//
// A description that cannot run (a type other than "fade" or "tiles", a tile
// strip of fewer than three frames, a tile frame rate of 0) counts as no
// transition: the state switches at once rather than wait for an effect that
// never ends.
#include <functional>

#include "brindlekit/BkState.h"
#include "brindlekit/addons/transition/Transition.h"
#include "brindlekit/addons/transition/TransitionData.h"

namespace brindlekit {

class BkTransitionableState : public BkState {
 public:
  static rt::Ref<TransitionData> defaultTransIn;
  static rt::Ref<TransitionData> defaultTransOut;
  static bool skipNextTransIn;
  static bool skipNextTransOut;

  rt::Ref<TransitionData> transIn;
  rt::Ref<TransitionData> transOut;
  bool transOutFinished = false;
  bool _exiting = false;
  std::function<void()> _onExit;

  // Null descriptions take the class-wide defaults in force now.
  explicit BkTransitionableState(rt::Ref<TransitionData> transIn = nullptr, rt::Ref<TransitionData> transOut = nullptr);
  // Puts the class-wide defaults and skip flags back to their start values.
  static void resetStatics();

  void create() override;
  void destroy() override;
  bool switchTo(const rt::Ref<BkState>& nextState) override;
  void openSubState(const rt::Ref<BkSubState>& subState) override;
  void closeSubState() override;

  void transitionIn();
  void transitionOut(std::function<void()> onExit = nullptr);
  void transitionToState(const rt::Ref<BkState>& nextState);
  rt::Ref<Transition> createTransition(const rt::Ref<TransitionData>& data);
  void finishTransIn();
  void finishTransOut();
  bool get_hasTransIn() const;
  bool get_hasTransOut() const;

 private:
  // Opens a transition resting in one status and playing towards another.
  bool playTransition(const rt::Ref<Transition>& transition, int32_t restingStatus, int32_t towards,
                      std::function<void()> onFinish);
  // Leaving, with the covering effect open or requested.
  bool coveringForExit() const { return _exiting && outTransition_; }

  rt::Ref<Transition> outTransition_;
};

}  // namespace brindlekit
