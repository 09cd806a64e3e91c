/*
 * Holds the position and press state of one touch. Position changes as soon as setXY is called,
 * while update steps the state, stores the press point and time, and adds a swipe on release.
 */
#include "brindlekit/input/touch/BkTouch.h"

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/input/BkSwipe.h"

namespace brindlekit {

BkTouch::BkTouch(int32_t x, int32_t y, int32_t touchPointID)
    : input(std::make_unique<BkInput>(touchPointID)), justPressedPosition(BkPoint::get()) {
  setXY(x, y);
}

BkTouch::~BkTouch() { destroy(); }

void BkTouch::setXY(int32_t x, int32_t y) {
  flashPoint = display::Point(x, y);
  // Without a game the point stays in stage coordinates.
  if (BkG::game) flashPoint = BkG::game->globalToLocal(flashPoint);
  setGlobalScreenPositionUnsafe(flashPoint.x, flashPoint.y);
}

void BkTouch::recycle(int32_t x, int32_t y, int32_t touchPointID) {
  setXY(x, y);
  // After destroy there is no input, so only the position changes.
  if (!input) return;
  input->ID = touchPointID;
  input->reset();
}

void BkTouch::update() {
  if (!input) return;
  input->update();
  if (input->current == BkInputStates::JUST_PRESSED) {
    if (justPressedPosition) justPressedPosition->set(screenX, screenY);
    justPressedTimeInTicks = BkG::game ? BkG::game->ticks : 0;
  } else if (input->current == BkInputStates::JUST_RELEASED) {
    BkG::swipes.push_back(
        rt::make<BkSwipe>(get_touchPointID(), justPressedPosition, getScreenPosition(), justPressedTimeInTicks));
  }
}

// Also runs from the destructor; the null input it leaves makes update and recycle stop early.
void BkTouch::destroy() {
  input.reset();
  if (justPressedPosition) justPressedPosition->put();
  justPressedPosition = nullptr;
}

}  // namespace brindlekit
