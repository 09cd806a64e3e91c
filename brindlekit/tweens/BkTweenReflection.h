#pragma once
// Registers the tween, timer and save classes for access by name (scripts,
// layouts and the debugger address them this way). Call once at start-up,
// after the engine core's classes are registered; calling again is harmless.
namespace brindlekit {

class BkTweenReflection {
 public:
  BkTweenReflection() = delete;
  static void registerClasses();
};

}  // namespace brindlekit
