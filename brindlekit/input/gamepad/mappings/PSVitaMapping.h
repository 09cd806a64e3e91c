#pragma once
// The mapping of PlayStation Vita handhelds, whose stick y axes are flipped.
// Raw ids are those of PSVitaID.
#include "brindlekit/input/gamepad/mappings/BkGamepadMapping.h"

namespace brindlekit {

class PSVitaMapping : public BkGamepadMapping {
 public:
  using BkGamepadMapping::BkGamepadMapping;

  void initValues() override;
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t id) const override;
  bool isAxisFlipped(int32_t axisID) const override;
  std::optional<std::string> getInputLabel(int32_t id) const override;
};

}  // namespace brindlekit
