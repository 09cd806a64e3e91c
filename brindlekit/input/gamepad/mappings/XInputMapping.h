#pragma once
// The mapping of XInput controllers, and every controller whose name the manager cannot place.
// Raw ids are those of XInputID.
#include "brindlekit/input/gamepad/mappings/BkGamepadMapping.h"

namespace brindlekit {

class XInputMapping : public BkGamepadMapping {
 public:
  using BkGamepadMapping::BkGamepadMapping;

  void initValues() override;
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t id) const override;
};

}  // namespace brindlekit
