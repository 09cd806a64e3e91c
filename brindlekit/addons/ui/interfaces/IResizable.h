#pragma once
// A widget that takes exactly the size it is given.
namespace brindlekit {

class IResizable {
 public:
  virtual ~IResizable() = default;
  virtual void resize(double width, double height) = 0;
};

}  // namespace brindlekit
