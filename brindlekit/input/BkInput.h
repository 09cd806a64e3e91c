#pragma once
// The per-input state machine: platform down/up events call press/release
// between steps, the owner calls update once per step. Each transient state
// survives exactly one update, however many events arrived before it.
//
// Not an rt::Object: its `release` (the key going up) would hide the
// reference count's release that rt::Ref calls. Owners hold inputs directly
// (the key manager by unique_ptr).
#include <cstdint>

#include "brindlekit/input/BkInputState.h"
#include "brindlekit/input/IBkInput.h"

namespace brindlekit {

class BkInput : public IBkInput {
 public:
  explicit BkInput(int32_t id = 0) : ID(id) {}
  ~BkInput() override = default;

  int32_t ID;
  BkInputState current = BkInputStates::RELEASED;
  BkInputState last = BkInputStates::RELEASED;

  void press();
  void release();
  virtual void update();
  void reset();
  bool hasState(BkInputState state) const;

  bool get_justReleased() const override { return current == BkInputStates::JUST_RELEASED; }
  bool get_released() const override {
    return current == BkInputStates::RELEASED || current == BkInputStates::JUST_RELEASED;
  }
  bool get_pressed() const override {
    return current == BkInputStates::PRESSED || current == BkInputStates::JUST_PRESSED;
  }
  bool get_justPressed() const override { return current == BkInputStates::JUST_PRESSED; }
};

}  // namespace brindlekit
