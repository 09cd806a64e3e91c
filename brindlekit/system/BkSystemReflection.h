#pragma once
// Registers the engine's version record and its splash screen for access by
// name. Call after the engine core's classes are registered; calling again is
// harmless.
namespace brindlekit {

class BkSystemReflection {
 public:
  BkSystemReflection() = delete;
  static void registerClasses();
};

}  // namespace brindlekit
