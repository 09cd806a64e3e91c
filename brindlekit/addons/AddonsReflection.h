#pragma once
// Registers the state add-ons for access by name: transitions, the
// afterimage trail, the typewriter text and the grid overlay. The engine
// core does not depend on the add-ons, so whoever uses them by name (the
// game's start-up, tests) calls this after BkG::registerClasses; calling
// again is harmless.
namespace brindlekit {

class AddonsReflection {
 public:
  AddonsReflection() = delete;
  static void registerClasses();
};

}  // namespace brindlekit
