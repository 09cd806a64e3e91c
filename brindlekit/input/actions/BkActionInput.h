#pragma once
// One device input bound to an action: what it reads (device, device id,
// input id) and the input state (trigger) it reports as true.
#include <cstdint>
#include <limits>

#include "brindlekit/input/BkInputState.h"
#include "brindlekit/input/actions/BkInputDevice.h"
#include "brindlekit/input/actions/BkInputDeviceID.h"
#include "brindlekit/input/actions/BkInputType.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkAction;

class BkActionInput : public rt::Object, public IBkDestroyable {
 public:
  BkActionInput(BkInputType type, BkInputDevice device, int32_t inputID, BkInputState trigger,
                int32_t deviceID = BkInputDeviceID::FIRST_ACTIVE)
      : type(type), device(device), deviceID(deviceID), inputID(inputID), trigger(trigger) {}

  BkInputType type;
  BkInputDevice device;
  int32_t deviceID;
  // Set by destroy; the action drops the input at its next evaluation.
  bool destroyed = false;
  int32_t inputID;
  BkInputState trigger;

  // Samples the device; nothing in the base.
  virtual void update() {}
  void destroy() override { destroyed = true; }
  // Whether the input reports its trigger; the action under evaluation is
  // passed so analog inputs can hand it their values.
  virtual bool check(BkAction& action) {
    (void)action;
    return false;
  }
  // When the input last reached its trigger (went down for the press
  // triggers, up for the release ones), on the application's clock; NaN
  // when the device does not say.
  virtual double triggerTimeMs() const { return std::numeric_limits<double>::quiet_NaN(); }

  // PRESSED accepts JUST_PRESSED too and RELEASED accepts JUST_RELEASED; the
  // just-states accept only themselves; anything else accepts nothing.
  static bool compareState(BkInputState trigger, BkInputState state);
  // The pressable's getter for the trigger; false for any other trigger.
  template <class Pressable>
  static bool readByTrigger(const Pressable& input, BkInputState trigger) {
    switch (trigger) {
      case BkInputStates::PRESSED: return input.get_pressed();
      case BkInputStates::RELEASED: return input.get_released();
      case BkInputStates::JUST_PRESSED: return input.get_justPressed();
      case BkInputStates::JUST_RELEASED: return input.get_justReleased();
      default: return false;
    }
  }
};

}  // namespace brindlekit
