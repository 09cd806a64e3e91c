#pragma once
// The input manager for action sets: holds the sets, records through its
// register which set is activated for which device and keeps the sets'
// active flags in line, updates the sets once per step, clears sets on
// state switches by its reset policy, reports device arrivals and
// departures, and writes and reads its sets as JSON.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/input/actions/ActionSetRegister.h"
#include "brindlekit/input/actions/BkActionSet.h"
#include "brindlekit/input/actions/ResetPolicy.h"
#include "brindlekit/system/frontEnds/IBkInputManager.h"
#include "brindlekit/util/BkSignal1.h"
#include "brindlekit/util/BkSignal3.h"
#include "runtime/Function.h"

namespace brindlekit {

class BkActionManager : public IBkInputManager {
 public:
  BkActionManager();
  ~BkActionManager() override;
  void construct() override;
  static void registerClasses();

  std::vector<rt::Ref<BkActionSet>> sets;
  rt::Ref<ActionSetRegister> register_;
  rt::Ref<BkActionSet> defaultSet;
  // Arguments: the device kind (its index), the device id, the model name.
  rt::Ref<BkSignal3> deviceDisconnected = rt::make<BkSignal3>();
  rt::Ref<BkSignal3> deviceConnected = rt::make<BkSignal3>();
  rt::Ref<BkSignal1> inputsChanged = rt::make<BkSignal1>();
  ResetPolicy resetOnStateSwitch = ResetPolicy::DEFAULT_SET_ONLY;

  int32_t get_numSets() const { return static_cast<int32_t>(sets.size()); }

  void activateSet(int32_t setIndex, BkInputDevice device, int32_t deviceID);
  bool addActions(const std::vector<rt::Ref<BkAction>>& actions, int32_t setIndex = 0);
  bool addAction(const rt::Ref<BkAction>& action, int32_t setIndex = 0);
  // The new set's index, or -1 when it is held already (or null).
  int32_t addSet(const rt::Ref<BkActionSet>& set);
  void deactivateSet(int32_t setIndex, int32_t deviceID = BkInputDeviceID::ALL);
  int32_t getSetIndex(const std::string& name) const;
  std::string getSetName(int32_t index) const;
  rt::Ref<BkActionSet> getSet(int32_t index) const;
  rt::Ref<BkActionSet> getSetActivatedForDevice(BkInputDevice device,
                                                int32_t deviceID = BkInputDeviceID::ALL) const;
  // The number of sets added from {"actionSets": [...]}.
  int32_t initFromJson(const rt::Dynamic& data, BkActionDigital::Callback callbackDigital = nullptr,
                       BkActionAnalog::Callback callbackAnalog = nullptr);
  std::string exportToJson() const;
  bool removeSet(const rt::Ref<BkActionSet>& set, bool destroy = true);
  bool removeAction(const rt::Ref<BkAction>& action, int32_t setIndex);
  void onChange();

  // Device events; the gamepad manager reports its pads through these.
  void onDeviceConnected(int32_t gamepadID, const std::string& model);
  void onDeviceDisconnected(int32_t gamepadID, const std::string& model);
  void onSteamConnected(int32_t handle);
  void onSteamDisconnected(int32_t handle);
  void updateSteamControllers() {}
  void updateSteamOrigins() {}
  void onStateSwitched();

  // The input-manager contract: the sets survive input resets and focus changes.
  void destroy() override;
  void reset() override {}
  void update() override;
  void onFocus() override {}
  void onFocusLost() override {}

 private:
  bool inRange(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < sets.size(); }
  void detach();

  rt::Ref<rt::Function> _stateSwitchListener;
  // On the gamepad manager's signals, which carry the gamepad.
  rt::Ref<rt::Function> _padConnectedListener;
  rt::Ref<rt::Function> _padDisconnectedListener;
};

}  // namespace brindlekit
