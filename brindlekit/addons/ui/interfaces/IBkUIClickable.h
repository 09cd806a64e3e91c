#pragma once
// A widget whose buttons can be told to ignore the pointer (an open drop-down
// list suppresses the other widgets of its layout this way).
namespace brindlekit {

class IBkUIClickable {
 public:
  virtual ~IBkUIClickable() = default;
  virtual bool set_skipButtonUpdate(bool value) = 0;
};

}  // namespace brindlekit
