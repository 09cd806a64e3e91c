/*
 * Binds gamepad sticks and mouse movement to an action with an x and y pair, and reports it
 * through a callback. Each adder makes one input object and passes it through add() to the base,
 * which polls the inputs and gathers the values. The callback runs after that, so it can read x
 * and y from the action it receives.
 */
#include "brindlekit/input/actions/BkActionAnalog.h"

#include "brindlekit/input/actions/BkActionInputAnalogClickAndDragMouseMotion.h"
#include "brindlekit/input/actions/BkActionInputAnalogGamepad.h"
#include "brindlekit/input/actions/BkActionInputAnalogMousePosition.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

// The base drops a null input or an object already held. It compares objects, not settings, so
// calling an adder twice with equal arguments binds two inputs.
BkActionAnalog& BkActionAnalog::add(const rt::Ref<BkActionInput>& input) {
  addGenericInput(input);
  return *this;
}

BkActionAnalog& BkActionAnalog::addGamepad(int32_t inputID, BkInputState trigger, int32_t axis, int32_t gamepadID) {
  return add(rt::make<BkActionInputAnalogGamepad>(inputID, trigger, axis, gamepadID));
}

BkActionAnalog& BkActionAnalog::addMousePosition(BkInputState trigger, int32_t axis) {
  return add(rt::make<BkActionInputAnalogMousePosition>(trigger, axis));
}

// Mind the order of the two flags: invertY comes before invertX.
BkActionAnalog& BkActionAnalog::addMouseMotion(BkInputState trigger, int32_t axis, int32_t pixelsPerUnit,
                                               double deadZone, bool invertY, bool invertX) {
  return add(rt::make<BkActionInputAnalogMouseMotion>(trigger, axis, pixelsPerUnit, deadZone, invertY, invertX));
}

BkActionAnalog& BkActionAnalog::addMouseClickAndDragMotion(int32_t buttonID, BkInputState trigger, int32_t axis,
                                                           int32_t pixelsPerUnit, double deadZone, bool invertY,
                                                           bool invertX) {
  return add(rt::make<BkActionInputAnalogClickAndDragMouseMotion>(buttonID, trigger, axis, pixelsPerUnit, deadZone,
                                                                   invertY, invertX));
}

// The base answers later reads in a step from its stored result, but the callback runs on every
// true read, including the one made by update().
bool BkActionAnalog::check() {
  const bool result = BkAction::check();
  if (result && callback) callback(*this);
  return result;
}

void BkActionAnalog::destroy() {
  callback = nullptr;
  BkAction::destroy();
}

// An axis without a value prints as null here, while get_x and get_y give 0 for it.
std::string BkActionAnalog::toString() const {
  auto text = [](const std::optional<double>& value) {
    return value ? rt::Dynamic(*value).toString() : std::string("null");
  };
  return BkAction::toString() + " x/y:" + text(_x) + "," + text(_y);
}

}  // namespace brindlekit
