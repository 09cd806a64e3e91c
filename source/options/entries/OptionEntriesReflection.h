#pragma once
// Registers every options entry for access by name, each made with its
// description (the key-binding entry with the controls it edits). Needs the
// entry base registered first; calling again is harmless.
namespace beatwick {

class OptionEntriesReflection {
 public:
  OptionEntriesReflection() = delete;
  static void registerClasses();
};

}  // namespace beatwick
