#pragma once
// Registers the video classes for access by name: both video handlers, the
// video registry and the cut-scene screen. Call after the shell's classes
// are registered; calling again is harmless.
namespace beatwick {

class CutsceneReflection {
 public:
  CutsceneReflection() = delete;
  static void registerClasses();
};

}  // namespace beatwick
