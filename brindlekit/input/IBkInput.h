#pragma once
// Read-only view of the four state tests of anything pressable (keys, mouse
// buttons, touches, on-screen buttons), so bindings can read them alike.
//
// Holders that do not own the object (an action bound to a pad's button,
// which goes with its pad) ask for `lifeFlag`: it reads false once the
// object is gone, so they can stop reading it instead of reading freed memory.
#include <memory>

namespace brindlekit {

class IBkInput {
 public:
  IBkInput() = default;
  // A copy is a new object with a life of its own.
  IBkInput(const IBkInput&) {}
  IBkInput& operator=(const IBkInput&) { return *this; }
  virtual ~IBkInput() {
    if (alive_) *alive_ = false;
  }

  virtual bool get_justReleased() const = 0;
  virtual bool get_released() const = 0;
  virtual bool get_pressed() const = 0;
  virtual bool get_justPressed() const = 0;

  // True while this object exists; made on the first request.
  std::shared_ptr<const bool> lifeFlag() const {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return alive_;
  }

 private:
  mutable std::shared_ptr<bool> alive_;
};

}  // namespace brindlekit
