#pragma once
// Makes the animation classes reachable by name (tweens, scripts, the debugger): their
// fields, properties (writes by name run the setters) and operations.
namespace brindlekit {

class BkAnimationReflection {
 public:
  // Registers BkBaseAnimation, BkAnimation and BkAnimationController; a second call
  // does nothing.
  static void registerClasses();
};

}  // namespace brindlekit
