#pragma once
// The base of the per-model mappings: translates between a model's raw ids
// and the logical inputs of BkGamepadInputID, says which axes are flipped or
// carry motion, holds the model's two sticks and names each logical input.
// The base knows no model: every translation gives NONE or -1.
//
// The constructor's virtual calls (set_attachment, then initValues) run from
// construct(), so a subclass's overrides are the ones called.
#include <cstdint>
#include <optional>
#include <string>

#include "brindlekit/input/gamepad/BkGamepadAnalogStick.h"
#include "brindlekit/input/gamepad/BkGamepadAttachment.h"
#include "brindlekit/input/gamepad/mappings/Manufacturer.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkGamepadMapping : public rt::Object {
 public:
  explicit BkGamepadMapping(std::optional<BkGamepadAttachment> attachment = std::nullopt)
      : givenAttachment_(attachment) {}
  void construct() override;

  bool supportsMotion = false;
  bool supportsPointer = false;
  rt::Ref<BkGamepadAnalogStick> leftStick;
  rt::Ref<BkGamepadAnalogStick> rightStick;
  std::optional<BkGamepadAttachment> attachment = BkGamepadAttachment::NONE;
  std::optional<Manufacturer> manufacturer;

  virtual void initValues() {}
  virtual int32_t getID(int32_t rawID) const;
  virtual int32_t getRawID(int32_t id) const;
  virtual bool isAxisFlipped(int32_t axisID) const;
  virtual bool isAxisForMotion(int32_t axisID) const;
  virtual std::optional<BkGamepadAttachment> set_attachment(std::optional<BkGamepadAttachment> value);
  virtual std::optional<std::string> getInputLabel(int32_t id) const;

  // The left stick for LEFT_ANALOG_STICK, the right one for RIGHT_ANALOG_STICK.
  BkGamepadAnalogStick* getAnalogStick(int32_t id) const;

 protected:
  // The logical stick direction a raw id names: the left stick's up, down,
  // left, right first, then the right stick's (when asked); else NONE.
  int32_t stickDirectionID(int32_t rawID, bool withRightStick = true) const;
  // The raw id of a logical stick direction on the given sticks; -1 for any
  // other input or a missing stick.
  static int32_t stickDirectionRaw(int32_t id, const BkGamepadAnalogStick* left, const BkGamepadAnalogStick* right);
  // The label every model shares, null for an input without one.
  static std::optional<std::string> baseLabel(int32_t id);

 private:
  std::optional<BkGamepadAttachment> givenAttachment_;
};

}  // namespace brindlekit
