#pragma once
// The mapping of MFi controllers.
// Raw ids are those of MFiID.
#include "brindlekit/input/gamepad/mappings/BkGamepadMapping.h"

namespace brindlekit {

class MFiMapping : public BkGamepadMapping {
 public:
  using BkGamepadMapping::BkGamepadMapping;

  void initValues() override;
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t id) const override;
};

}  // namespace brindlekit
