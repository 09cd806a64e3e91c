#pragma once
// The window that would list watched values. It is a plain debugger window:
// what it would show is not part of the engine yet.
#include "brindlekit/system/debug/Window.h"

namespace brindlekit {

class Watch : public Window {
 public:
  using Window::Window;
};

}  // namespace brindlekit
