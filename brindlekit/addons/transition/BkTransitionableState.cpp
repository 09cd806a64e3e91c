#include "brindlekit/addons/transition/BkTransitionableState.h"

#include "brindlekit/BkG.h"
#include "brindlekit/addons/transition/TransitionStatus.h"

namespace brindlekit {

rt::Ref<TransitionData> BkTransitionableState::defaultTransIn;
rt::Ref<TransitionData> BkTransitionableState::defaultTransOut;
bool BkTransitionableState::skipNextTransIn = false;
bool BkTransitionableState::skipNextTransOut = false;

BkTransitionableState::BkTransitionableState(rt::Ref<TransitionData> in, rt::Ref<TransitionData> out)
    : BkState(0), transIn(in ? std::move(in) : defaultTransIn), transOut(out ? std::move(out) : defaultTransOut) {}

void BkTransitionableState::resetStatics() {
  defaultTransIn = nullptr;
  defaultTransOut = nullptr;
  skipNextTransIn = false;
  skipNextTransOut = false;
}

void BkTransitionableState::create() {
  BkState::create();
  transitionIn();
}

void BkTransitionableState::destroy() {
  // A transition requested but never opened is dropped without being
  // destroyed; its effect must not call back into this state.
  if (auto* pending = dynamic_cast<Transition*>(_requestedSubState.get())) pending->set_finishCallback(nullptr);
  BkState::destroy();
  transIn = nullptr;
  transOut = nullptr;
  _onExit = nullptr;
  outTransition_ = nullptr;
}

void BkTransitionableState::openSubState(const rt::Ref<BkSubState>& subState) {
  if (coveringForExit() && subState != outTransition_) return;
  BkState::openSubState(subState);
}

void BkTransitionableState::closeSubState() {
  if (coveringForExit()) return;
  BkState::closeSubState();
}

bool BkTransitionableState::switchTo(const rt::Ref<BkState>& nextState) {
  if (!get_hasTransOut()) return true;
  if (!_exiting) transitionToState(nextState);
  return transOutFinished;
}

bool BkTransitionableState::get_hasTransIn() const { return transIn && transIn->type != "none"; }
bool BkTransitionableState::get_hasTransOut() const { return transOut && transOut->type != "none"; }

rt::Ref<Transition> BkTransitionableState::createTransition(const rt::Ref<TransitionData>& data) {
  if (!Transition::isPlayable(data)) return nullptr;
  return rt::make<Transition>(data);
}

bool BkTransitionableState::playTransition(const rt::Ref<Transition>& transition, int32_t restingStatus,
                                           int32_t towards, std::function<void()> onFinish) {
  if (!transition) return false;
  transition->setStatus(restingStatus);
  openSubState(transition);
  transition->set_finishCallback(std::move(onFinish));
  transition->start(towards);
  return true;
}

void BkTransitionableState::transitionIn() {
  // Already leaving (a switch was requested while the state was being
  // created): the out-transition is the one to show.
  if (!get_hasTransIn() || _exiting) return;
  if (skipNextTransIn) {
    skipNextTransIn = false;
    finishTransIn();
    return;
  }
  // The state is held by the game while its sub-state runs; the callback
  // dies with the sub-state.
  if (!playTransition(createTransition(transIn), TransitionStatus::FULL, TransitionStatus::OUT, [this] { finishTransIn(); })) {
    finishTransIn();
  }
}

void BkTransitionableState::transitionOut(std::function<void()> onExit) {
  _onExit = std::move(onExit);
  if (get_hasTransOut()) {
    rt::Ref<Transition> transition = createTransition(transOut);
    if (_exiting) outTransition_ = transition;
    if (playTransition(transition, TransitionStatus::EMPTY, TransitionStatus::IN, [this] { finishTransOut(); })) return;
  }
  if (_onExit) _onExit();
}

void BkTransitionableState::transitionToState(const rt::Ref<BkState>& nextState) {
  _exiting = true;
  rt::Ref<BkState> next = nextState;
  const bool played = get_hasTransOut() && Transition::isPlayable(transOut);
  if (!played) {
    // Nothing can cover the screen: leave at once instead of waiting for
    // an effect that will never finish.
    transOutFinished = true;
  }
  transitionOut([next] { BkG::switchState(next); });
  if (skipNextTransOut) {
    skipNextTransOut = false;
    finishTransOut();
  }
}

void BkTransitionableState::finishTransIn() { closeSubState(); }

void BkTransitionableState::finishTransOut() {
  transOutFinished = true;
  if (!_exiting) closeSubState();
  if (_onExit) _onExit();
}

}  // namespace brindlekit
