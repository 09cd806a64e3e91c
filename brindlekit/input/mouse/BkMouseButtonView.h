#pragma once
// A mouse button as scripts see it by name: the input view's state members
// plus where and when the button was last seen just pressed. The mouse owns
// the button; the view checks the button's life flag as every input view does.
#include "brindlekit/input/BkInputView.h"
#include "brindlekit/input/mouse/BkMouseButton.h"

namespace brindlekit {

class BkMouseButtonView : public BkInputView {
 public:
  explicit BkMouseButtonView(BkMouseButton& button) : BkInputView(button) {}

  BkMouseButton& button() const { return static_cast<BkMouseButton&>(input()); }

  // Registers "brindlekit.input.mouse.BkMouseButton" (after the input view).
  static void registerClass();
};

}  // namespace brindlekit
