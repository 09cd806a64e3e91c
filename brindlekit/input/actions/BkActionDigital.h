#pragma once
// The on/off action: true in a step when any of its inputs reports its
// trigger. Bound to keys, gamepad buttons, mouse buttons, the wheel and any
// pressable engine object; an optional callback runs on every true read.
#include <functional>
#include <string>

#include "brindlekit/input/IBkInput.h"
#include "brindlekit/input/actions/BkAction.h"
#include "brindlekit/input/actions/BkInputDeviceID.h"

namespace brindlekit {

class BkActionDigital : public BkAction {
 public:
  using Callback = std::function<void(BkActionDigital&)>;

  explicit BkActionDigital(std::string name = "", Callback callback = nullptr)
      : BkAction(BkInputType::DIGITAL, std::move(name)), callback(std::move(callback)) {}

  Callback callback;

  BkActionDigital& add(const rt::Ref<BkActionInput>& input);
  BkActionDigital& addKey(int32_t key, BkInputState trigger);
  BkActionDigital& addGamepad(int32_t inputID, BkInputState trigger,
                              int32_t gamepadID = BkInputDeviceID::FIRST_ACTIVE);
  BkActionDigital& addMouse(int32_t buttonID, BkInputState trigger);
  BkActionDigital& addMouseWheel(bool positive, BkInputState trigger);
  // The object must outlive its binding (or the binding be destroyed first).
  BkActionDigital& addInput(IBkInput* input, BkInputState trigger);

  bool check() override;
  void destroy() override;
};

}  // namespace brindlekit
