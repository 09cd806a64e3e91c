#pragma once
// A key's, mouse button's or gamepad button's input state as scripts see it
// by name. The owner (key manager, mouse, gamepad) keeps the input itself;
// the view holds only the input's life flag, so a view kept after its owner
// dropped the input never reaches freed memory: every access checks the flag
// and fails with an error naming the input once it is gone. The id is the
// key code or raw id the owner files the input under, so it is read-only.
#include <cstdint>
#include <memory>

#include "brindlekit/input/BkInput.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkInputView : public rt::Object {
 public:
  explicit BkInputView(BkInput& input) : input_(&input), alive_(input.lifeFlag()), id_(input.ID) {}

  // A view of `input`, or null for none.
  static rt::Dynamic of(BkInput* input);

  bool isAlive() const { return *alive_; }
  // The input, or an error when its owner has dropped it.
  BkInput& input() const;

  static void registerClass();

 private:
  BkInput* input_;
  std::shared_ptr<const bool> alive_;
  int32_t id_;
};

}  // namespace brindlekit
