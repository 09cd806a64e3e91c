#pragma once
// The base of the visual transition effects: a group of sprites that is put
// into a resting status, started towards covering (IN) or uncovering (OUT),
// and that calls its finish callback once, one timer tick after its motion
// has reached the end status.
#include <cstdint>
#include <functional>

#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/addons/transition/TransitionData.h"

namespace brindlekit {

class BkTimer;

class TransitionEffect : public BkTypedGroup<BkBasic> {
 public:
  std::function<void()> finishCallback;
  bool finished = false;
  bool _started = false;
  int32_t _endStatus = 0;
  double _finalDelayTime = 0;
  rt::Ref<TransitionData> _data;

  explicit TransitionEffect(rt::Ref<TransitionData> data);

  // Records the end status: FULL for IN, EMPTY for anything else.
  virtual void start(int32_t status);
  // Shows a resting status at once; nothing in the base.
  virtual void setStatus(int32_t status) {}

  void delayThenFinish();
  void onFinish(BkTimer* timer);
  void destroy() override;

  // Gives every sprite of the effect (nested groups included) the scroll
  // factor, so (0, 0) pins the whole effect to the screen.
  void setScrollFactor(double x, double y);
};

}  // namespace brindlekit
