#pragma once
// The per-input state machine: platform down/up events call press/release
// between steps, the owner calls update once per step. Each transient state
// survives exactly one update, however many events arrived before it. A key
// or button press is never lost: a down and up event between two steps shows
// as just pressed in the next step and just released in the one after.
//
// Each input keeps when it last went down and up (`pressTimeMs`,
// `releaseTimeMs`, on the application's clock, NaN when the event had no
// time), so the step that shows a press can tell when it happened; a press
// held over from an unseen tap keeps its own time.
//
// Not an rt::Object: its `release` (the key going up) would hide the
// reference count's release that rt::Ref calls. Owners hold inputs directly
// (the key manager by unique_ptr).
#include <cstdint>
#include <limits>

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
  // A release that arrived before any step saw the press it ends; applied by
  // the update after the one that shows the press.
  bool releasePending = false;
  double pressTimeMs = kNoTime;
  double releaseTimeMs = kNoTime;

  static constexpr double kNoTime = std::numeric_limits<double>::quiet_NaN();

  void press(double timeMs = kNoTime);
  void release(double timeMs = kNoTime);
  // The up event of a key or button: like release, except that a press no
  // step has seen yet stays, and the release follows in the step after.
  // Inputs sampled once per evaluation (the wheel, analog motion) use
  // release, which acts at once.
  void releaseKeepingUnseenPress(double timeMs = kNoTime);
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
