#pragma once
// The sub-state that runs one transition effect over the screen: it builds
// the effect its description asks for, pins it to the screen, draws it on a
// clear background and passes status, start and finish callback on to it.
#include <cstdint>
#include <functional>

#include "brindlekit/BkSubState.h"
#include "brindlekit/addons/transition/TransitionEffect.h"

namespace brindlekit {

class Transition : public BkSubState {
 public:
  rt::Ref<TransitionEffect> _effect;

  explicit Transition(rt::Ref<TransitionData> data);
  void construct() override;

  // A fade effect for "fade", a tile effect for "tiles" that can finish,
  // null for anything else.
  static rt::Ref<TransitionEffect> createEffect(const rt::Ref<TransitionData>& data);
  // Whether a description yields an effect that can run to its end.
  static bool isPlayable(const rt::Ref<TransitionData>& data);

  void start(int32_t status);
  void setStatus(int32_t status);
  std::function<void()> get_finishCallback() const;
  std::function<void()> set_finishCallback(std::function<void()> callback);

  // The effect is updated twice per step: once as a member, once more here.
  void update(double elapsed) override;
  void destroy() override;

 private:
  rt::Ref<TransitionData> data_;
};

}  // namespace brindlekit
