#pragma once
// Makes the motion tweens (the motion base and its line, curve, circle and
// path kinds) and the colour tween reachable by name: made from (options,
// manager) as the manager's factories make them, their fields, properties and
// operations.
namespace brindlekit {

class BkMotionReflection {
 public:
  // Needs the tween base registered; a second call does nothing.
  static void registerClasses();
};

}  // namespace brindlekit
