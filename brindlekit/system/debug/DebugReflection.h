#pragma once
// The debugger overlay's classes by name: every window, button, image,
// tooltip, console and tool class can be looked up and created by its class
// path and its members read, written and called by name.
namespace brindlekit {

class DebugReflection {
 public:
  DebugReflection() = delete;
  static void registerClasses();
};

}  // namespace brindlekit
