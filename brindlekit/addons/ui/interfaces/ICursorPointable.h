#pragma once
// Marks the widgets the keyboard and gamepad cursor may point at.
namespace brindlekit {

class ICursorPointable {
 public:
  virtual ~ICursorPointable() = default;
};

}  // namespace brindlekit
