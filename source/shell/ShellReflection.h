#pragma once
// Registers the game shell's classes for access by name: the beat-aware base
// screen, the asset path rules, the asset library registration and the
// loading screen. Call after the engine's classes and add-ons are
// registered; calling again is harmless.
namespace beatwick {

class ShellReflection {
 public:
  ShellReflection() = delete;
  static void registerClasses();
};

}  // namespace beatwick
