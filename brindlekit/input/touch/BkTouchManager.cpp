/*
 * Maps platform touch events to reusable BkTouch objects. A begin event finds or creates the touch
 * and presses it, a move repositions it, and an end releases it; update then steps the active
 * touches and retires the released ones to a pool. The list holds the active touches, while
 * _touchesCache finds them by ID through raw pointers, so the two must change together.
 */
#include "brindlekit/input/touch/BkTouchManager.h"

#include <algorithm>

#include "brindlekit/BkG.h"
#include "brindlekit/math/Int32.h"
#include "display/Lib.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/events/TouchEvent.h"

namespace brindlekit {

int32_t BkTouchManager::maxTouchPoints = 0;

namespace {

constexpr std::string_view kTypes[] = {display::TouchEvent::TOUCH_BEGIN, display::TouchEvent::TOUCH_END,
                                       display::TouchEvent::TOUCH_MOVE};

}  // namespace

BkTouchManager::BkTouchManager(display::EventDispatcher* stage) {
  // The platform's current stage, when the root object is on one already.
  if (!stage && display::Lib::current) stage = display::Lib::current->stage();
  if (stage) listenTo(stage);
}

BkTouchManager::~BkTouchManager() { stopListening(); }

void BkTouchManager::listenTo(display::EventDispatcher* stage) {
  // Removes the handlers from any earlier stage, so one event is not handled twice.
  stopListening();
  if (!stage) return;
  _stage = rt::Ref<display::EventDispatcher>(stage);
  auto touchOf = [](display::Event& event) { return dynamic_cast<display::TouchEvent*>(&event); };
  // The stage never owns the manager, so the destructor removes the listeners.
  _listeners[0] = _stage->addEventListener(kTypes[0], [this, touchOf](display::Event& event) {
    if (auto* t = touchOf(event)) handleTouchBegin(t->touchPointID, t->stageX, t->stageY);
  });
  _listeners[1] = _stage->addEventListener(kTypes[1], [this, touchOf](display::Event& event) {
    if (auto* t = touchOf(event)) handleTouchEnd(t->touchPointID);
  });
  _listeners[2] = _stage->addEventListener(kTypes[2], [this, touchOf](display::Event& event) {
    if (auto* t = touchOf(event)) handleTouchMove(t->touchPointID, t->stageX, t->stageY);
  });
}

void BkTouchManager::stopListening() {
  if (!_stage) return;
  for (size_t i = 0; i < 3; ++i) _stage->removeEventListener(kTypes[i], _listeners[i]);
  _stage = nullptr;
}

BkTouch* BkTouchManager::getByID(int32_t touchPointID) const {
  auto found = _touchesCache.find(touchPointID);
  return found == _touchesCache.end() ? nullptr : found->second;
}

std::vector<BkTouch*> BkTouchManager::withState(BkInputState state, std::vector<BkTouch*>* into) const {
  std::vector<BkTouch*> fresh;
  std::vector<BkTouch*>& out = into ? *into : fresh;
  // Whatever the caller's vector held is discarded. The return value is a copy, so a caller
  // passing its own vector can ignore it.
  out.clear();
  for (const auto& touch : list) {
    if (touch->input && touch->input->current == state) out.push_back(touch.get());
  }
  return out;
}

std::vector<BkTouch*> BkTouchManager::justStarted(std::vector<BkTouch*>* into) const {
  return withState(BkInputStates::JUST_PRESSED, into);
}

std::vector<BkTouch*> BkTouchManager::justReleased(std::vector<BkTouch*>* into) const {
  return withState(BkInputStates::JUST_RELEASED, into);
}

void BkTouchManager::handleTouchBegin(int32_t touchPointID, double stageX, double stageY) {
  if (_destroyed) return;
  BkTouch* touch = getByID(touchPointID);
  // The ID may still be listed, for example when a finger returns before update has retired the
  // last touch. Reusing that object keeps two entries with one ID out of the list.
  if (touch) {
    touch->setXY(toInt32(stageX), toInt32(stageY));
  } else {
    touch = recycle(toInt32(stageX), toInt32(stageY), touchPointID);
  }
  if (touch->input) touch->input->press();
}

void BkTouchManager::handleTouchMove(int32_t touchPointID, double stageX, double stageY) {
  // A move for an ID that is not active is ignored.
  if (BkTouch* touch = getByID(touchPointID)) touch->setXY(toInt32(stageX), toInt32(stageY));
}

void BkTouchManager::handleTouchEnd(int32_t touchPointID) {
  BkTouch* touch = getByID(touchPointID);
  // Only the state changes here; the touch stays listed so that justReleased can still find it.
  if (touch && touch->input) touch->input->release();
}

BkTouch* BkTouchManager::recycle(int32_t x, int32_t y, int32_t touchPointID) {
  if (!_inactiveTouches.empty()) {
    rt::Ref<BkTouch> touch = _inactiveTouches.back();
    _inactiveTouches.pop_back();
    // The new ID must be set before add, which uses it as the cache key.
    touch->recycle(x, y, touchPointID);
    return add(touch);
  }
  return add(rt::make<BkTouch>(x, y, touchPointID));
}

BkTouch* BkTouchManager::add(const rt::Ref<BkTouch>& touch) {
  list.push_back(touch);
  _touchesCache[touch->get_touchPointID()] = touch.get();
  return touch.get();
}

void BkTouchManager::update() {
  // The stage may not exist when the manager is made, so each update tries again until one is
  // found, but not after destroy.
  if (!_stage && !_destroyed) listenTo(BkG::get_stage());
  // Runs backwards so that erasing does not skip a touch: removing index 1 of 3 shifts only index
  // 2, which was already visited.
  for (size_t i = list.size(); i-- > 0;) {
    // This reference keeps the touch alive between its removal from the list and its move to the
    // pool.
    rt::Ref<BkTouch> touch = list[i];
    // Tested before the touch is stepped, so one that becomes RELEASED during its own update stays
    // listed until the next call.
    if (touch->input && touch->input->current == BkInputStates::RELEASED) {
      touch->input->reset();
      _touchesCache.erase(touch->get_touchPointID());
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      _inactiveTouches.push_back(touch);
    } else {
      touch->update();
    }
  }
}

// Returns the active touches to the pool without stepping them, so no swipes are made for touches
// cut short here.
void BkTouchManager::reset() {
  _touchesCache.clear();
  for (const auto& touch : list) {
    if (touch->input) touch->input->reset();
    _inactiveTouches.push_back(touch);
  }
  list.clear();
}

void BkTouchManager::destroy() {
  // Active and pooled touches are both destroyed explicitly, so an object still referenced
  // elsewhere also gives up its input and press point.
  for (const auto& touch : list) touch->destroy();
  for (const auto& touch : _inactiveTouches) touch->destroy();
  list.clear();
  _inactiveTouches.clear();
  _touchesCache.clear();
  // Keeps a later update from listening again and a later begin from creating touches.
  _destroyed = true;
  stopListening();
}

}  // namespace brindlekit
