/*
 * Turns x and y values into two press/release state machines and tests them against the trigger.
 * Each updateValues call advances both machines, so it has to run before check in an evaluation;
 * check then applies the axis rule and hands the values to the action.
 */
#include "brindlekit/input/actions/BkActionInputAnalog.h"

#include "brindlekit/input/actions/BkAction.h"

namespace brindlekit {

using namespace BkInputStates;

namespace {

bool isReleased(BkInputState s) { return s == RELEASED || s == JUST_RELEASED; }
bool isPressed(BkInputState s) { return s == PRESSED || s == JUST_PRESSED; }

// NaN compares unequal to 0, so it counts as moved.
void follow(BkInput& moved, double value) {
  if (value != 0) {
    moved.press();
  } else {
    moved.release();
  }
}

}  // namespace

void BkActionInputAnalog::updateValues(double newX, double newY) {
  follow(xMoved, newX);
  follow(yMoved, newY);
  x = newX;
  y = newY;
}

bool BkActionInputAnalog::checkAxis(bool isX, BkInputState state) const {
  return readByTrigger(isX ? xMoved : yMoved, state);
}

bool BkActionInputAnalog::checkAxes() const {
  const BkInputState X = xMoved.current;
  const BkInputState Y = yMoved.current;
  switch (axis) {
    case AXIS_X: return compareState(trigger, X);
    case AXIS_Y: return compareState(trigger, Y);
    case AXIS_BOTH: return compareState(trigger, X) && compareState(trigger, Y);
    case AXIS_EITHER:
      switch (trigger) {
        case PRESSED: return isPressed(X) || isPressed(Y);
        case RELEASED: return isReleased(X) || isReleased(Y);
        // The other axis must start too or be at rest, so a stick already held on x does not fire
        // again when y starts: X PRESSED with Y JUST_PRESSED gives false.
        case JUST_PRESSED: return (X == JUST_PRESSED && (Y == JUST_PRESSED || isReleased(Y))) ||
                                  (Y == JUST_PRESSED && isReleased(X));
        case JUST_RELEASED: return (X == JUST_RELEASED && isReleased(Y)) || (Y == JUST_RELEASED && isReleased(X));
        default: return false;
      }
    default: return false;
  }
}

bool BkActionInputAnalog::check(BkAction& action) {
  if (!checkAxes()) return false;
  // x and y are filled separately, so an action may take x from one input and y from another.
  if (!action._x) action._x = x;
  if (!action._y) action._y = y;
  return true;
}

}  // namespace brindlekit
