#pragma once
// One connected controller. Each step it reads every control of its device
// into a button state (pressed while the value is out of the dead zone) and
// turns stick movement into presses of the sticks' direction buttons. Above
// it everything asks in logical ids, which its mapping (made from its model)
// turns into raw ids; each query also has a raw form.
//
// Reads never throw: a missing device, button, stick or raw id reads false
// or 0. A destroyed gamepad has no buttons and no manager.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/input/BkInputState.h"
#include "brindlekit/input/gamepad/BkGamepadAnalogStick.h"
#include "brindlekit/input/gamepad/BkGamepadAttachment.h"
#include "brindlekit/input/gamepad/BkGamepadButton.h"
#include "brindlekit/input/gamepad/BkGamepadDeadZoneMode.h"
#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/BkGamepadModel.h"
#include "brindlekit/input/gamepad/lists/BkGamepadAnalogList.h"
#include "brindlekit/input/gamepad/lists/BkGamepadButtonList.h"
#include "brindlekit/input/gamepad/lists/BkGamepadMotionValueList.h"
#include "brindlekit/input/gamepad/lists/BkGamepadPointerValueList.h"
#include "brindlekit/input/gamepad/mappings/BkGamepadMapping.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "host/GameInputDevice.h"

namespace brindlekit {

class BkGamepadManager;
class BkPoint;

class BkGamepad : public rt::Object, public IBkDestroyable {
 public:
  static constexpr double kDefaultDeadZone = 0.15;
  // The highest raw id a button entry is made for. Every model's raw ids and
  // the controls of any real device are far below it; a larger one (a
  // stick's direction written by name, a device reporting more controls)
  // makes no entry, so a stray number cannot size the button list.
  static constexpr int32_t kMaxRawID = 1023;

  BkGamepad(int32_t id, BkGamepadManager* manager, std::optional<BkGamepadModel> model = std::nullopt,
            std::optional<BkGamepadAttachment> attachment = std::nullopt);
  ~BkGamepad() override;

  int32_t id;
  BkGamepadModel detectedModel;
  rt::Ref<BkGamepadMapping> mapping;
  bool connected = true;
  std::optional<BkGamepadAttachment> attachment;
  BkGamepadDeadZoneMode deadZoneMode = BkGamepadDeadZoneMode::INDEPENDENT_AXES;
  rt::Ref<BkGamepadButtonList> pressed;
  rt::Ref<BkGamepadButtonList> released;
  rt::Ref<BkGamepadButtonList> justPressed;
  rt::Ref<BkGamepadButtonList> justReleased;
  rt::Ref<BkGamepadAnalogList> analog;
  rt::Ref<BkGamepadMotionValueList> motion;
  rt::Ref<BkGamepadPointerValueList> pointer;
  // Spare axis values: cleared by reset and counted by anyInput only.
  std::vector<double> axis;
  bool axisActive = false;
  // Not owned: the manager owns its gamepads.
  BkGamepadManager* manager;
  double _deadZone = kDefaultDeadZone;
  rt::Ref<host::GameInputDevice> _device;
  // Indexed by raw id; an entry is made the first time its raw id is needed.
  std::vector<std::unique_ptr<BkGamepadButton>> buttons;

  std::optional<std::string> get_name() const;
  BkGamepadModel get_model() const { return model_; }
  BkGamepadModel set_model(BkGamepadModel model);
  rt::Ref<BkGamepadMapping> createMappingForModel(BkGamepadModel model) const;
  std::optional<BkGamepadAttachment> set_attachment(std::optional<BkGamepadAttachment> value);
  double get_deadZone() const;
  double set_deadZone(double value);

  void destroy() override;
  void reset();
  void update();
  std::string toString() const;

  // Buttons. `getButton` makes the entry when it is missing (null past
  // kMaxRawID); `buttonAt` only reads.
  BkGamepadButton* getButton(int32_t rawID);
  // When the button of logical id `id` last went down, on the application's
  // clock (the sample that saw it); NaN for ANY, NONE and unmapped ids.
  double pressTimeOf(int32_t id) const;
  const BkGamepadButton* buttonAt(int32_t rawID) const;
  bool checkStatus(int32_t id, BkInputState state) const;
  bool checkStatusRaw(int32_t rawID, BkInputState state) const;
  bool anyButton(BkInputState state = BkInputStates::PRESSED) const;
  bool anyInput() const;
  bool checkButtonArrayState(const std::vector<int32_t>* ids, BkInputState state) const;
  bool checkButtonArrayStateRaw(const std::vector<int32_t>* rawIDs, BkInputState state) const;
  bool anyPressed(const std::vector<int32_t>& ids) const;
  bool anyJustPressed(const std::vector<int32_t>& ids) const;
  bool anyJustReleased(const std::vector<int32_t>& ids) const;
  bool anyPressedRaw(const std::vector<int32_t>& rawIDs) const;
  bool anyJustPressedRaw(const std::vector<int32_t>& rawIDs) const;
  bool anyJustReleasedRaw(const std::vector<int32_t>& rawIDs) const;
  int32_t firstPressedRawID() const;
  int32_t firstJustPressedRawID() const;
  int32_t firstJustReleasedRawID() const;
  int32_t firstPressedID() const;
  int32_t firstJustPressedID() const;
  int32_t firstJustReleasedID() const;
  std::optional<std::string> getInputLabel(int32_t id) const;

  // Axes and sticks (axis ids are raw ids).
  double getAxisValue(int32_t rawAxisID) const;
  double applyAxisFlip(double value, int32_t rawAxisID) const;
  double getAxis(int32_t id) const;
  double getAxisRaw(int32_t rawAxisID) const;
  double getAnalogAxisValueIndependent(int32_t rawAxisID) const;
  double getAnalogAxisValueCircular(const BkGamepadAnalogStick* stick, int32_t rawAxisID) const;
  double getAnalogXAxisValue(const BkGamepadAnalogStick* stick) const;
  double getAnalogYAxisValue(const BkGamepadAnalogStick* stick) const;
  double getXAxisRaw(const BkGamepadAnalogStick* stick) const { return getAnalogXAxisValue(stick); }
  double getYAxisRaw(const BkGamepadAnalogStick* stick) const { return getAnalogYAxisValue(stick); }
  double getXAxis(int32_t id) const;
  double getYAxis(int32_t id) const;
  // A pooled point the caller puts back.
  rt::Ref<BkPoint> getAnalogAxes(int32_t id) const;
  BkGamepadAnalogStick* getAnalogStickByAxis(int32_t rawAxisID) const;
  bool isAxisForAnalogStick(int32_t rawAxisID) const;
  void handleAxisMove(int32_t rawAxisID, double newValue, double oldValue);
  void handleAxisMoveSub(const BkGamepadAnalogStick* stick, int32_t rawAxisID, double value, double oldValue,
                         double sign = 1.0);

 private:
  // The first button, in raw-id order, whose state passes the test; -1 for none.
  template <class Test>
  int32_t firstRawIDWhere(Test&& test) const;
  void forgetLists();
  int32_t logicalOf(int32_t rawID) const;

  BkGamepadModel model_;
};

}  // namespace brindlekit
