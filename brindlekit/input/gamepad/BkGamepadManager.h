#pragma once
// The engine's gamepad input manager (BkG.gamepads). It listens to the
// platform's game-input object, makes a BkGamepad for each device (its id is
// the device's index in the platform's list, its model read from the
// device's name), updates the gamepads once per step and answers questions
// over all of them. Connections and disconnections are announced through
// `deviceConnected` and `deviceDisconnected`, each carrying the gamepad.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/input/gamepad/BkGamepad.h"
#include "brindlekit/system/frontEnds/IBkInputManager.h"
#include "brindlekit/util/BkSignal1.h"
#include "host/GameInput.h"

namespace brindlekit {

class BkGamepadManager : public IBkInputManager, private host::GameInputListener {
 public:
  // The platform's game-input object the next manager listens to; the
  // platform's shared one unless replaced (tests give their own).
  static rt::Ref<host::GameInput> _gameInput;
  static void initStatics();
  static void registerClasses();

  BkGamepadManager();
  ~BkGamepadManager() override;
  void construct() override;

  rt::Ref<BkGamepad> firstActive;
  rt::Ref<BkGamepad> lastActive;
  std::optional<double> globalDeadZone;
  rt::Ref<BkSignal1> deviceConnected = rt::make<BkSignal1>();
  rt::Ref<BkSignal1> deviceDisconnected = rt::make<BkSignal1>();
  // Indexed by gamepad id; null where no gamepad is connected.
  std::vector<rt::Ref<BkGamepad>> _gamepads;
  // The connected gamepads in their slots; a removed one leaves a null slot.
  std::vector<rt::Ref<BkGamepad>> _activeGamepads;

  int32_t get_numActiveGamepads() const;

  void addGamepad(host::GameInputDevice* device);
  rt::Ref<BkGamepad> createByID(int32_t id, std::optional<BkGamepadModel> model = std::nullopt);
  void removeGamepad(host::GameInputDevice* device);
  void removeByID(int32_t id);
  int32_t findGamepadIndex(const host::GameInputDevice* device) const;
  static BkGamepadModel getModelFromDeviceName(const std::optional<std::string>& name);

  // The slot `id` of the active list, not the gamepad with that id.
  BkGamepad* getByID(int32_t id) const;
  BkGamepad* getFirstActiveGamepad() const;
  int32_t getFirstActiveGamepadID() const;
  std::vector<rt::Ref<BkGamepad>> getActiveGamepads(std::vector<rt::Ref<BkGamepad>> output = {}) const;
  std::vector<int32_t> getActiveGamepadIDs(std::vector<int32_t> output = {}) const;
  bool anyButton(BkInputState state = BkInputStates::PRESSED) const;
  bool anyInput() const;
  bool anyHasState(int32_t id, BkInputState state) const;
  // The earliest press time of the button of logical id `id` among the pads
  // that hold it down; NaN when none says.
  double earliestPressTimeOf(int32_t id) const;
  bool anyPressed(int32_t id) const { return anyHasState(id, BkInputStates::PRESSED); }
  bool anyJustPressed(int32_t id) const { return anyHasState(id, BkInputStates::JUST_PRESSED); }
  bool anyJustReleased(int32_t id) const { return anyHasState(id, BkInputStates::JUST_RELEASED); }
  double anyMovedXAxis(const BkGamepadAnalogStick* stick) const;
  double anyMovedYAxis(const BkGamepadAnalogStick* stick) const;

  void update() override;
  void reset() override;
  void onFocus() override {}
  void onFocusLost() override { reset(); }
  void destroy() override;

 private:
  void onDeviceAdded(host::GameInputDevice& device) override { addGamepad(&device); }
  void onDeviceRemoved(host::GameInputDevice& device) override { removeGamepad(&device); }
  void stopListening();

  rt::Ref<host::GameInput> listenedTo_;
};

}  // namespace brindlekit
