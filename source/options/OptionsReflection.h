#pragma once
// Registers the options screens' classes for access by name: the entry base
// and every entry, the categories, the gameplay customisation screen and
// the replay browser. Call after the shell's classes are registered; calling
// again is harmless.
namespace beatwick {

class OptionsReflection {
 public:
  OptionsReflection() = delete;
  static void registerClasses();
};

}  // namespace beatwick
