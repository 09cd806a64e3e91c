#pragma once
// Read-only view of the four state tests of anything pressable (keys, mouse
// buttons, touches, on-screen buttons), so bindings can read them alike.

namespace brindlekit {

class IBkInput {
 public:
  virtual ~IBkInput() = default;
  virtual bool get_justReleased() const = 0;
  virtual bool get_released() const = 0;
  virtual bool get_pressed() const = 0;
  virtual bool get_justPressed() const = 0;
};

}  // namespace brindlekit
