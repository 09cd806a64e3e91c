#pragma once
// The mapping of a Wii Remote reported through the Mayflash adapter: the
// same attachments as WiiRemoteMapping over the raw ids of
// MayflashWiiRemoteID; the nunchuk's second stick reads as a pointer.
#include "brindlekit/input/gamepad/mappings/BkGamepadMapping.h"

namespace brindlekit {

class MayflashWiiRemoteMapping : public BkGamepadMapping {
 public:
  using BkGamepadMapping::BkGamepadMapping;

  void initValues() override { supportsPointer = true; }
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t id) const override;
  std::optional<BkGamepadAttachment> set_attachment(std::optional<BkGamepadAttachment> value) override;
  std::optional<std::string> getInputLabel(int32_t id) const override;

  int32_t getIDNunchuk(int32_t rawID) const;
  int32_t getIDClassicController(int32_t rawID) const;
  int32_t getIDDefault(int32_t rawID) const;
  int32_t getRawNunchuk(int32_t id) const;
  int32_t getRawClassicController(int32_t id) const;
  int32_t getRawDefault(int32_t id) const;
};

}  // namespace brindlekit
