#pragma once
// The mouse manager the UI cursor installs: the engine mouse whose global
// screen position can be pinned (to a widget the cursor clicks) so that the
// real pointer does not move it until the pin is lifted.
#include "brindlekit/input/mouse/BkMouse.h"

namespace brindlekit {

class BkUIMouse : public BkMouse {
 public:
  explicit BkUIMouse(rt::Ref<display::Sprite> cursorContainer) : BkMouse(std::move(cursorContainer)) {}
  void update() override;
  // Lifts the pin and takes the real pointer's position at once.
  void followRealPointer();

  bool updateGlobalScreenPosition = true;
};

}  // namespace brindlekit
