#pragma once
// Registers the transition classes for access by name: descriptions,
// effects, tiles, the transition sub-state and the transitionable state.
// Call after the engine core's classes are registered; calling again is
// harmless.
namespace brindlekit {

class TransitionReflection {
 public:
  TransitionReflection() = delete;
  static void registerClasses();
};

}  // namespace brindlekit
