#pragma once
// One mouse button: the four-state machine, plus where (the mouse's screen
// position) and when (game ticks) it was last seen just pressed. A release
// leaves a swipe in BkG.swipes.
#include <cstdint>

#include "brindlekit/input/BkInput.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/util/IBkDestroyable.h"

namespace brindlekit {

class BkMouseButton : public BkInput, public IBkDestroyable {
 public:
  static constexpr int32_t LEFT = -1;
  static constexpr int32_t MIDDLE = -2;
  static constexpr int32_t RIGHT = -3;

  explicit BkMouseButton(int32_t id);
  ~BkMouseButton() override;

  rt::Ref<BkPoint> justPressedPosition;
  int32_t justPressedTimeInTicks = -1;

  void update() override;
  // Both ignore what the stage sent; nothing changes while the mouse is disabled.
  void onDown();
  void onUp();
  void destroy() override;

  // BkG.mouse's button with that ID, or null.
  static BkMouseButton* getByID(int32_t id);
};

}  // namespace brindlekit
