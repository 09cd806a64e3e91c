#pragma once
// Mouse motion counted only while a mouse button (-1 left, -2 middle, -3
// right) is held; the position is followed all the time, so a drag starts
// without a jump.
#include "brindlekit/input/actions/BkActionInputAnalogMouseMotion.h"

namespace brindlekit {

class BkActionInputAnalogClickAndDragMouseMotion : public BkActionInputAnalogMouseMotion {
 public:
  BkActionInputAnalogClickAndDragMouseMotion(int32_t buttonID, BkInputState trigger, int32_t axis = AXIS_EITHER,
                                             int32_t pixelsPerUnit = 10, double deadZone = 0.1,
                                             bool invertY = false, bool invertX = false)
      : BkActionInputAnalogMouseMotion(trigger, axis, pixelsPerUnit, deadZone, invertY, invertX), button(buttonID) {}

  int32_t button;

  void updateValues(double newX, double newY) override;
};

}  // namespace brindlekit
