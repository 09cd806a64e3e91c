#pragma once
// Turns the stage's "keyDown"/"keyUp" events into per-key input states and
// answers the game's questions about keys. The keyboard is the one manager;
// this base holds the key containers, the four key lists and the queries.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "brindlekit/input/BkInput.h"
#include "brindlekit/system/frontEnds/IBkInputManager.h"
#include "display/events/EventDispatcher.h"

namespace display {
class KeyboardEvent;
}

namespace brindlekit {

class BkKeyList;

class BkKeyManager : public IBkInputManager {
 public:
  using KeyListFactory = std::function<rt::Ref<BkKeyList>(BkInputState, BkKeyManager*)>;

  // Listens to `stage` when one is given; otherwise to the game's stage as
  // soon as there is one (the registry makes the keyboard before the game is
  // on the stage).
  explicit BkKeyManager(const KeyListFactory& keyListFactory, display::EventDispatcher* stage = nullptr);
  ~BkKeyManager() override;
  // Makes the keyboard and its key lists reachable by name; idempotent.
  static void registerClasses();

  bool enabled = true;
  std::vector<int32_t> preventDefaultKeys;
  rt::Ref<BkKeyList> pressed;
  rt::Ref<BkKeyList> justPressed;
  rt::Ref<BkKeyList> released;
  rt::Ref<BkKeyList> justReleased;
  std::vector<std::unique_ptr<BkInput>> _keyListArray;
  std::unordered_map<int32_t, BkInput*> _keyListMap;

  virtual void onKeyUp(display::KeyboardEvent& event);
  virtual void onKeyDown(display::KeyboardEvent& event);
  virtual int32_t resolveKeyCode(const display::KeyboardEvent& event) const;
  void handlePreventDefaultKeys(int32_t keyCode, display::KeyboardEvent& event) const;

  BkInput* getKey(int32_t keyCode) const;
  bool checkStatus(int32_t keyCode, BkInputState status) const;
  bool checkKeyArrayState(const std::vector<int32_t>* keys, BkInputState state) const;
  bool anyPressed(const std::vector<int32_t>& keys) const;
  bool anyJustPressed(const std::vector<int32_t>& keys) const;
  bool anyJustReleased(const std::vector<int32_t>& keys) const;
  int32_t firstPressed() const;
  int32_t firstJustPressed() const;
  int32_t firstJustReleased() const;
  std::vector<BkInput*> getIsDown() const;
  bool inKeyArray(const std::vector<int32_t>* keys, const display::KeyboardEvent& event) const;

  void updateKeyStates(int32_t keyCode, bool down);
  void update() override;
  // Releases (not clears) every key, so a held key reports JUST_RELEASED once.
  void reset() override;
  void onFocus() override {}
  void onFocusLost() override { reset(); }
  // Drops the keys; later events and queries find none.
  void destroy() override;

  void listenTo(display::EventDispatcher* stage);

  // Key events kept for later steps, at most this many; past it they act at once.
  static constexpr size_t kMaxDeferredEvents = 64;
  size_t deferredEvents() const { return deferred_.size(); }

 protected:
  // Keyboards fill the containers through this, keeping both in step.
  void addKey(int32_t keyCode);

 private:
  // A key's event as it came, for a later step.
  struct KeyEvent {
    int32_t code;
    bool down;
    double timeMs;
  };
  void stopListening();
  void applyKeyEvent(BkInput& key, bool down, double timeMs);
  // Applies the kept events in order, up to the first down of a key whose
  // last tap no step has seen end yet.
  void applyDeferredEvents();
  BkKeyList* listFor(BkInputState state) const;
  int32_t firstWith(bool (BkInput::*test)() const) const;

  rt::Ref<display::EventDispatcher> _stage;
  display::ListenerId _downListener = 0;
  display::ListenerId _upListener = 0;
  // Taps faster than the steps: a second down of a key before a step showed
  // the first tap's release waits, and every event after it waits too, so
  // each tap is shown and keys keep their order (CONTROL stays held through
  // all the Z taps it was held for).
  std::deque<KeyEvent> deferred_;
};

}  // namespace brindlekit
