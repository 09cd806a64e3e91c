#pragma once
// The modchart bridge by name: its sprites and the lookups and conversions a
// script's functions use. What runs the script (opening it, calling hooks,
// setting and reading its globals, closing it) is left to play: called by
// name from inside a hook it would re-enter the interpreter that is running.
namespace beatwick {

class ModchartStateReflection {
 public:
  ModchartStateReflection() = delete;
  static void registerClass();
};

}  // namespace beatwick
