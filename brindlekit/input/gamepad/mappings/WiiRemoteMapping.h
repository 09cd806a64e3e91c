#pragma once
// The mapping of a Wii Remote the platform reports directly. One raw id
// means a different control with each attachment (the remote alone, with a
// nunchuk, with a classic controller), so every translation, the sticks and
// the labels are chosen by the mapping's attachment. Raw ids are those of
// WiiRemoteID.
#include "brindlekit/input/gamepad/mappings/BkGamepadMapping.h"

namespace brindlekit {

class WiiRemoteMapping : public BkGamepadMapping {
 public:
  using BkGamepadMapping::BkGamepadMapping;

  void initValues() override { supportsMotion = true; }
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t id) const override;
  // Axis 4 alone, whatever the attachment.
  bool isAxisFlipped(int32_t axisID) const override { return axisID == 4; }
  // The tilt axes (2 and 3) of the remote and of the nunchuk; a classic
  // controller's right stick uses them instead.
  bool isAxisForMotion(int32_t axisID) const override;
  std::optional<BkGamepadAttachment> set_attachment(std::optional<BkGamepadAttachment> value) override;
  std::optional<std::string> getInputLabel(int32_t id) const override;

  int32_t getIDNunchuk(int32_t rawID) const;
  int32_t getIDClassicController(int32_t rawID) const;
  int32_t getIDDefault(int32_t rawID) const;
  int32_t getRawNunchuk(int32_t id) const;
  int32_t getRawClassicController(int32_t id) const;
  int32_t getRawDefault(int32_t id) const;

  // The labels of the Wii models by attachment; null where the base's apply.
  static std::optional<std::string> getWiiInputLabel(int32_t id, std::optional<BkGamepadAttachment> attachment);
  static std::optional<std::string> getLabelNunchuk(int32_t id);
  static std::optional<std::string> getLabelClassicController(int32_t id);
  static std::optional<std::string> getLabelDefault(int32_t id);
};

}  // namespace brindlekit
