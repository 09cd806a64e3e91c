/*
 * Drives one button from press and release calls, and on each update notes where and when a press
 * was seen or turns a release into a swipe. The base update runs first, so these steps act on the
 * state it leaves. Position and the enabled flag come from the shared BkG::mouse.
 */
#include "brindlekit/input/mouse/BkMouseButton.h"

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/input/BkSwipe.h"
#include "brindlekit/input/mouse/BkMouse.h"

namespace brindlekit {

BkMouseButton::BkMouseButton(int32_t id) : BkInput(id), justPressedPosition(BkPoint::get()) {}

BkMouseButton::~BkMouseButton() { destroy(); }

void BkMouseButton::update() {
  BkInput::update();
  BkMouse* mouse = BkG::mouse.get();
  if (current == BkInputStates::JUST_PRESSED) {
    if (justPressedPosition && mouse) justPressedPosition->set(mouse->screenX, mouse->screenY);
    justPressedTimeInTicks = BkG::game ? BkG::game->ticks : 0;
  } else if (current == BkInputStates::JUST_RELEASED && mouse) {
    // The swipe joins the stored press point and time to the mouse's current position.
    BkG::swipes.push_back(rt::make<BkSwipe>(ID, justPressedPosition, mouse->getScreenPosition(),
                                            justPressedTimeInTicks));
  }
}

void BkMouseButton::onDown() {
  if (BkG::mouse && BkG::mouse->enabled) press();
}

void BkMouseButton::onUp() {
  if (BkG::mouse && BkG::mouse->enabled) releaseKeepingUnseenPress();
}

void BkMouseButton::destroy() {
  // The null check makes a second call harmless, so the destructor after an explicit destroy does
  // not put the point back twice.
  if (!justPressedPosition) return;
  justPressedPosition->put();
  justPressedPosition = nullptr;
}

BkMouseButton* BkMouseButton::getByID(int32_t id) {
  BkMouse* mouse = BkG::mouse.get();
  if (!mouse) return nullptr;
  switch (id) {
    case LEFT: return mouse->_leftButton.get();
    case MIDDLE: return mouse->_middleButton.get();
    case RIGHT: return mouse->_rightButton.get();
    default: return nullptr;
  }
}

}  // namespace brindlekit
