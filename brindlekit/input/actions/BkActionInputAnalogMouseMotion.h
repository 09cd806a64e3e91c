#pragma once
// The mouse's movement since the previous evaluation, in units of
// pixelsPerUnit pixels, with a dead zone and optional inversion per axis.
// The first evaluation only takes the mouse's place: a new binding reports
// no motion for wherever the mouse happened to be.
#include <optional>

#include "brindlekit/input/actions/BkActionInputAnalog.h"

namespace brindlekit {

class BkActionInputAnalogMouseMotion : public BkActionInputAnalog {
 public:
  explicit BkActionInputAnalogMouseMotion(BkInputState trigger, int32_t axis = AXIS_EITHER,
                                          int32_t pixelsPerUnit = 10, double deadZone = 0.1, bool invertY = false,
                                          bool invertX = false)
      : BkActionInputAnalog(BkInputDevice::MOUSE, -1, trigger, axis, BkInputDeviceID::FIRST_ACTIVE),
        pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 1),
        deadZone(deadZone),
        invertX(invertX),
        invertY(invertY) {}

  double lastX = 0;
  double lastY = 0;
  int32_t pixelsPerUnit;
  double deadZone;
  bool invertX;
  bool invertY;
  // Whether lastX and lastY hold a sample yet.
  bool _sampled = false;

  void update() override;
  void updateXYPosition(double mouseX, double mouseY);
};

}  // namespace brindlekit
