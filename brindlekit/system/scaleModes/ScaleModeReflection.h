#pragma once
// Registers the two scale modes for access by name (the debugger and
// scripts read the game's size, scale and offset and change the alignment).
// Calling again is harmless.
namespace brindlekit {

class ScaleModeReflection {
 public:
  ScaleModeReflection() = delete;
  static void registerClasses();
};

}  // namespace brindlekit
