#pragma once
// The mapping of PlayStation 4 controllers.
// Raw ids are those of PS4ID.
#include "brindlekit/input/gamepad/mappings/BkGamepadMapping.h"

namespace brindlekit {

class PS4Mapping : public BkGamepadMapping {
 public:
  using BkGamepadMapping::BkGamepadMapping;

  void initValues() override;
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t id) const override;
  std::optional<std::string> getInputLabel(int32_t id) const override;
};

}  // namespace brindlekit
