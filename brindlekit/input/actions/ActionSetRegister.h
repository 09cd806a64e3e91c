#pragma once
// The action manager's record of which of its sets (by index) is activated
// for the mouse, the keyboard, all or each gamepad and all or each Steam
// controller. It switches the sets' active flags from that record and
// updates the sets each step. Indices are never renumbered.
#include <cstdint>
#include <optional>
#include <vector>

#include "brindlekit/input/actions/BkActionSet.h"
#include "brindlekit/input/actions/BkInputDevice.h"
#include "brindlekit/input/actions/BkInputDeviceID.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"

namespace brindlekit {

class ActionSetRegister : public rt::Object, public IBkDestroyable {
 public:
  using SetList = std::vector<rt::Ref<BkActionSet>>;

  ActionSetRegister();

  int32_t mouseSet = -1;
  int32_t keyboardSet = -1;
  int32_t gamepadAllSet = -1;
  int32_t steamControllerAllSet = -1;
  std::vector<int32_t> gamepadSets;
  std::vector<int32_t> steamControllerSets;

  void destroy() override;
  void activate(int32_t setIndex, BkInputDevice device, int32_t deviceID = BkInputDeviceID::FIRST_ACTIVE);
  void setActivate(int32_t setIndex, BkInputDevice device, int32_t deviceID = BkInputDeviceID::FIRST_ACTIVE,
                   bool doActivate = true);
  void markActiveSets(const SetList& sets);
  void syncDevice(BkInputDevice device, const SetList& sets);
  // Allocation-free: no list is copied or grown.
  void update(const SetList& sets);
  static void clearSetFromArray(int32_t setIndex, std::vector<int32_t>& list);
  void changeSteamControllerActionSet(int32_t handle, int32_t setIndex, const SetList& sets);
  static int32_t cheapChecksum(const std::vector<int32_t>* list);

  // Nothing to do without a Steam controller.
  void updateSteam(const SetList&) {}
  void updateSteamInputs(const SetList&) {}
  std::vector<int32_t> updateSteamOrigins(const SetList&) { return {}; }

  // The id of the first gamepad with input (BkG.gamepads), or -1.
  static int32_t firstActiveGamepadID();

 private:
  static void writeAt(std::vector<int32_t>& list, int32_t id, int32_t value);
  static void activateIndex(std::optional<int32_t> index, const SetList& sets);
};

}  // namespace brindlekit
