#pragma once
// One digital input of the UI cursor: a main input (a key code or a logical
// gamepad input; -2 any, -1 none) with optional modifiers: `combos`, of which
// one must be held, and `forbiddens`, of which none may be held. Every test
// reads the current keyboard or gamepad state; nothing is kept between frames.
#include <cstdint>
#include <optional>
#include <vector>

#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkBaseMultiInput : public rt::Object, public IBkDestroyable {
 public:
  using Inputs = std::optional<std::vector<int32_t>>;

  int32_t input = 0;
  Inputs combos;
  Inputs forbiddens;

  void destroy() override;
  virtual bool checkJustPressed() const { return false; }
  virtual bool checkJustReleased() const { return false; }
  virtual bool checkPressed() const { return false; }
  // Whether `value` equals "some input of the list is held".
  virtual bool checkCombos(bool value) const { return false; }
  virtual bool checkForbiddens(bool value) const { return false; }

  bool pressed() const { return checkPressed() && passCombosAndForbiddens(); }
  bool justPressed() const { return checkJustPressed() && passCombosAndForbiddens(); }
  // Combos are not asked: a release counts whatever else is held, unless forbidden.
  bool justReleased() const { return checkJustReleased() && (!forbiddens || checkForbiddens(false)); }
  bool passCombosAndForbiddens(bool comboValue = true, bool forbiddenValue = false) const;
  // Same class, same input, and every combo and forbidden input of this one
  // also in the other's (one-way, no length test).
  bool equals(const BkBaseMultiInput* other) const;
};

}  // namespace brindlekit
