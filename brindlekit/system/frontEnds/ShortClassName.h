#pragma once
// The class name of an object without its namespace ("BkMouse" for
// brindlekit::BkMouse), which the front ends use to keep one member per class.
#include <string>

#include "runtime/Object.h"

namespace brindlekit {

class ShortClassName {
 public:
  ShortClassName() = delete;
  static std::string of(const rt::Object& object);
};

}  // namespace brindlekit
