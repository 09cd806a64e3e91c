#pragma once
// The action that carries an x and y pair: true in a step when one of its
// analog inputs reports its trigger, with x and y taken from the most
// recently added input that did.
#include <functional>
#include <string>

#include "brindlekit/input/actions/BkAction.h"
#include "brindlekit/input/actions/BkActionInputAnalog.h"

namespace brindlekit {

class BkActionAnalog : public BkAction {
 public:
  using Callback = std::function<void(BkActionAnalog&)>;
  static constexpr int32_t AXIS_EITHER = BkActionInputAnalog::AXIS_EITHER;

  explicit BkActionAnalog(std::string name = "", Callback callback = nullptr)
      : BkAction(BkInputType::ANALOG, std::move(name)), callback(std::move(callback)) {}

  Callback callback;

  double get_x() const { return _x.value_or(0); }
  double get_y() const { return _y.value_or(0); }

  BkActionAnalog& add(const rt::Ref<BkActionInput>& input);
  BkActionAnalog& addGamepad(int32_t inputID, BkInputState trigger, int32_t axis = AXIS_EITHER,
                             int32_t gamepadID = BkInputDeviceID::FIRST_ACTIVE);
  BkActionAnalog& addMousePosition(BkInputState trigger, int32_t axis = AXIS_EITHER);
  BkActionAnalog& addMouseMotion(BkInputState trigger, int32_t axis = AXIS_EITHER, int32_t pixelsPerUnit = 10,
                                 double deadZone = 0.1, bool invertY = false, bool invertX = false);
  BkActionAnalog& addMouseClickAndDragMotion(int32_t buttonID, BkInputState trigger, int32_t axis = AXIS_EITHER,
                                             int32_t pixelsPerUnit = 10, double deadZone = 0.1,
                                             bool invertY = false, bool invertX = false);

  bool check() override;
  void destroy() override;
  std::string toString() const override;
};

}  // namespace brindlekit
