/*
 * Turns the stage's key events into state changes on the input of each known key and answers
 * queries over those keys. An event passes through onKeyDown or onKeyUp to applyKeyEvent, which
 * changes the key at once or queues the event; update() later drains the queue as far as it may
 * and then steps the keys. The array owns the inputs and the map holds plain pointers to them, so
 * both must change together. Without regular update() calls, queued events stay queued and a
 * manager built without a stage does not find one by itself.
 */
#include "brindlekit/input/BkKeyManager.h"

#include <algorithm>

#include "brindlekit/BkG.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyList.h"
#include "display/Stage.h"
#include "display/events/KeyboardEvent.h"

namespace brindlekit {

using namespace BkInputStates;

// Derived constructors run after this one, so a subclass has added no keys yet when the factory
// receives the manager. The factory must hold a callable, since calling an empty std::function
// throws.
BkKeyManager::BkKeyManager(const KeyListFactory& keyListFactory, display::EventDispatcher* stage) {
  if (stage) listenTo(stage);
  pressed = keyListFactory(PRESSED, this);
  released = keyListFactory(RELEASED, this);
  justPressed = keyListFactory(JUST_PRESSED, this);
  justReleased = keyListFactory(JUST_RELEASED, this);
}

// A key list held elsewhere (by name, `keys.pressed`) outlives its manager:
// it then answers as if no key were down instead of reading freed memory.
BkKeyManager::~BkKeyManager() {
  // The listeners capture this, so they must come off before the manager is gone.
  stopListening();
  for (BkBaseKeyList* list : {static_cast<BkBaseKeyList*>(pressed.get()), static_cast<BkBaseKeyList*>(justPressed.get()),
                              static_cast<BkBaseKeyList*>(released.get()),
                              static_cast<BkBaseKeyList*>(justReleased.get())}) {
    // A list that has since been pointed at another manager is left alone.
    if (list && list->keyManager == this) list->keyManager = nullptr;
  }
}

// Calling this again moves the listeners: the old pair comes off first, so an event is not handled
// twice. Null only detaches, and the next update() then tries the game's stage.
void BkKeyManager::listenTo(display::EventDispatcher* stage) {
  stopListening();
  if (!stage) return;
  _stage = rt::Ref<display::EventDispatcher>(stage);
  // The stage never owns the manager, so the listeners are removed by the
  // manager's destructor rather than kept alive by the stage.
  _downListener = _stage->addEventListener(display::KeyboardEvent::KEY_DOWN, [this](display::Event& event) {
    if (auto* key = dynamic_cast<display::KeyboardEvent*>(&event)) onKeyDown(*key);
  });
  _upListener = _stage->addEventListener(display::KeyboardEvent::KEY_UP, [this](display::Event& event) {
    if (auto* key = dynamic_cast<display::KeyboardEvent*>(&event)) onKeyUp(*key);
  });
}

void BkKeyManager::stopListening() {
  if (!_stage) return;
  _stage->removeEventListener(display::KeyboardEvent::KEY_DOWN, _downListener);
  _stage->removeEventListener(display::KeyboardEvent::KEY_UP, _upListener);
  _stage = nullptr;
}

void BkKeyManager::addKey(int32_t keyCode) {
  // A second input for a known code would be updated with the rest but could not be found, since
  // emplace keeps the map's first entry.
  if (_keyListMap.count(keyCode)) return;
  _keyListArray.push_back(std::make_unique<BkInput>(keyCode));
  // The pointer survives growth of the array, because the vector moves its unique_ptrs and not the
  // inputs.
  _keyListMap.emplace(keyCode, _keyListArray.back().get());
}

void BkKeyManager::onKeyDown(display::KeyboardEvent& event) {
  const int32_t code = resolveKeyCode(event);
  handlePreventDefaultKeys(code, event);
  // Checked after the propagation handling, so listed keys are still held back while the manager
  // is disabled.
  if (!enabled) return;
  if (BkInput* key = getKey(code)) applyKeyEvent(*key, true, event.timeMs);
}

void BkKeyManager::onKeyUp(display::KeyboardEvent& event) {
  const int32_t code = resolveKeyCode(event);
  handlePreventDefaultKeys(code, event);
  if (!enabled) return;
  if (BkInput* key = getKey(code)) applyKeyEvent(*key, false, event.timeMs);
}

void BkKeyManager::applyKeyEvent(BkInput& key, bool down, double timeMs) {
  // A down while the key's last tap still waits to be shown released would
  // be merged into it: it waits for a later step, and what comes after it too.
  const bool mustWait = !deferred_.empty() || (down && key.releasePending);
  // Bounds the queue if steps stop coming: with 64 events waiting, the next acts at once, ahead of
  // them.
  if (mustWait && deferred_.size() < kMaxDeferredEvents) {
    deferred_.push_back({key.ID, down, timeMs});
    return;
  }
  if (down) {
    key.press(timeMs);
  } else {
    key.releaseKeepingUnseenPress(timeMs);
  }
}

// One call applies at most one down, plus its own up when that is next in line. With Z down, Z up,
// Z down, Z up queued and no release pending, the first pair is applied now and the second pair
// stays for a later step.
void BkKeyManager::applyDeferredEvents() {
  while (!deferred_.empty()) {
    // Copied, because pop_front destroys the element while its fields are still needed.
    const KeyEvent event = deferred_.front();
    BkInput* key = getKey(event.code);
    // Tested before the pop, so a blocked down keeps its place at the front.
    if (key && event.down && key->releasePending) return;
    deferred_.pop_front();
    // An event with no key behind it is dropped, so it cannot hold up those after it.
    if (!key) continue;
    if (!event.down) {
      key->releaseKeepingUnseenPress(event.timeMs);
      continue;
    }
    key->press(event.timeMs);
    // A step shows one kept press with the keys as they were around it: only
    // its own release joins it, the rest waits for the next step.
    if (!deferred_.empty() && deferred_.front().code == event.code && !deferred_.front().down) {
      key->releaseKeepingUnseenPress(deferred_.front().timeMs);
      deferred_.pop_front();
    }
    return;
  }
}

// Key events and inKeyArray both take their code from here, so an override changes them together.
int32_t BkKeyManager::resolveKeyCode(const display::KeyboardEvent& event) const {
  return static_cast<int32_t>(event.keyCode);
}

// A code has to be both listed and registered as a key; a listed code without an input passes on
// untouched.
void BkKeyManager::handlePreventDefaultKeys(int32_t keyCode, display::KeyboardEvent& event) const {
  BkInput* key = getKey(keyCode);
  if (!key) return;
  if (std::find(preventDefaultKeys.begin(), preventDefaultKeys.end(), key->ID) == preventDefaultKeys.end()) return;
  event.stopImmediatePropagation();
  event.stopPropagation();
}

BkInput* BkKeyManager::getKey(int32_t keyCode) const {
  auto found = _keyListMap.find(keyCode);
  return found == _keyListMap.end() ? nullptr : found->second;
}

BkKeyList* BkKeyManager::listFor(BkInputState state) const {
  switch (state) {
    case PRESSED: return pressed.get();
    case RELEASED: return released.get();
    case JUST_PRESSED: return justPressed.get();
    case JUST_RELEASED: return justReleased.get();
    default: return nullptr;
  }
}

// ANY and NONE are questions about the keys as a whole, so the list for that state answers them.
// An unknown key gives false for each state, RELEASED included.
bool BkKeyManager::checkStatus(int32_t keyCode, BkInputState status) const {
  if (keyCode == BkKey::ANY || keyCode == BkKey::NONE) {
    BkKeyList* list = listFor(status);
    if (!list) return false;
    return keyCode == BkKey::ANY ? list->get_ANY() : list->get_NONE();
  }
  BkInput* key = getKey(keyCode);
  return key && key->hasState(status);
}

bool BkKeyManager::checkKeyArrayState(const std::vector<int32_t>* keys, BkInputState state) const {
  if (!keys) return false;
  for (int32_t code : *keys) {
    if (code == BkKey::ANY || code == BkKey::NONE) {
      if (listFor(state) && checkStatus(code, state)) return true;
      // A wildcard that does not hold must not end the search, since a later code may still match.
      continue;
    }
    BkInput* key = getKey(code);
    if (key && key->hasState(state)) return true;
  }
  return false;
}

bool BkKeyManager::anyPressed(const std::vector<int32_t>& keys) const { return checkKeyArrayState(&keys, PRESSED); }
bool BkKeyManager::anyJustPressed(const std::vector<int32_t>& keys) const {
  return checkKeyArrayState(&keys, JUST_PRESSED);
}
bool BkKeyManager::anyJustReleased(const std::vector<int32_t>& keys) const {
  return checkKeyArrayState(&keys, JUST_RELEASED);
}

// Follows the order in which keys were added, not pressed: if A was added before B and both pass,
// A's code is returned. -1 means no key passes.
int32_t BkKeyManager::firstWith(bool (BkInput::*test)() const) const {
  for (const auto& input : _keyListArray) {
    if (input && (input.get()->*test)()) return input->ID;
  }
  return -1;
}

int32_t BkKeyManager::firstPressed() const { return firstWith(&BkInput::get_pressed); }
int32_t BkKeyManager::firstJustPressed() const { return firstWith(&BkInput::get_justPressed); }
int32_t BkKeyManager::firstJustReleased() const { return firstWith(&BkInput::get_justReleased); }

// The manager still owns these inputs, so the pointers dangle once destroy() has run.
std::vector<BkInput*> BkKeyManager::getIsDown() const {
  std::vector<BkInput*> down;
  for (const auto& input : _keyListArray) {
    if (input && input->get_pressed()) down.push_back(input.get());
  }
  return down;
}

// Looks at the event's code and not at key states; ANY in the list matches whatever the event is.
bool BkKeyManager::inKeyArray(const std::vector<int32_t>* keys, const display::KeyboardEvent& event) const {
  if (!keys) return false;
  const int32_t code = resolveKeyCode(event);
  return std::any_of(keys->begin(), keys->end(), [code](int32_t k) { return k == code || k == BkKey::ANY; });
}

// Bypasses the queue and carries no event time, so it takes effect ahead of events still waiting.
void BkKeyManager::updateKeyStates(int32_t keyCode, bool down) {
  BkInput* key = getKey(keyCode);
  if (!key) return;
  if (down) {
    key->press();
  } else {
    key->release();
  }
}

void BkKeyManager::update() {
  // Retried each step until a stage turns up, as listenTo does nothing lasting with null.
  if (!_stage) listenTo(BkG::get_stage());
  // Before the keys step on, so a kept event shows in this step as any other would.
  applyDeferredEvents();
  for (const auto& input : _keyListArray) input->update();
}

void BkKeyManager::reset() {
  // Without this, a queued down could press a key again right after the reset.
  deferred_.clear();
  for (const auto& input : _keyListArray) input->release();
}

void BkKeyManager::destroy() {
  deferred_.clear();
  // Cleared before the array, so the map never holds pointers to destroyed inputs. The key lists
  // and the stage listeners stay in place.
  _keyListMap.clear();
  _keyListArray.clear();
}

}  // namespace brindlekit
