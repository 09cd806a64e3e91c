/*
 * Wraps one effect, picked by its description, in a sub-state and forwards start, status and
 * finish callback to it. The effect is built in construct rather than in the constructor, and
 * dropped in destroy. A description that cannot play yields no effect, so the forwarding methods
 * test for null and otherwise do nothing.
 */
#include "brindlekit/addons/transition/Transition.h"

#include "brindlekit/addons/transition/TransitionFade.h"
#include "brindlekit/addons/transition/TransitionTiles.h"

namespace brindlekit {

Transition::Transition(rt::Ref<TransitionData> data) : BkSubState(0x00000000u), data_(std::move(data)) {}

void Transition::construct() {
  BkSubState::construct();
  _effect = createEffect(data_);
  // The effect holds its own reference to the description by now.
  data_ = nullptr;
  if (!_effect) return;
  _effect->setScrollFactor(0, 0);
  add(_effect);
}

bool Transition::isPlayable(const rt::Ref<TransitionData>& data) {
  if (!data) return false;
  // TransitionFade dereferences these three without a check, and a destroyed description has lost
  // them, so it is refused here.
  if (data->type == "fade") return data->direction && data->region && data->tweenOptions;
  if (data->type == "tiles") return TransitionTiles::isPlayable(*data);
  return false;
}

rt::Ref<TransitionEffect> Transition::createEffect(const rt::Ref<TransitionData>& data) {
  if (!isPlayable(data)) return nullptr;
  if (data->type == "fade") return rt::make<TransitionFade>(data);
  return rt::make<TransitionTiles>(data);
}

void Transition::start(int32_t status) {
  if (_effect) _effect->start(status);
}

void Transition::setStatus(int32_t status) {
  if (_effect) _effect->setStatus(status);
}

std::function<void()> Transition::get_finishCallback() const { return _effect ? _effect->finishCallback : nullptr; }

// Without an effect the callback is discarded and null comes back, so a caller must not wait for
// it.
std::function<void()> Transition::set_finishCallback(std::function<void()> callback) {
  if (!_effect) return nullptr;
  _effect->finishCallback = std::move(callback);
  return _effect->finishCallback;
}

void Transition::update(double elapsed) {
  BkSubState::update(elapsed);
  // Held: an update may finish the effect, and its callback may close us.
  rt::Ref<TransitionEffect> effect = _effect;
  if (effect) effect->update(elapsed);
}

void Transition::destroy() {
  BkSubState::destroy();
  if (_effect) {
    _effect->finishCallback = nullptr;
    _effect->destroy();
  }
  _effect = nullptr;
}

}  // namespace brindlekit
