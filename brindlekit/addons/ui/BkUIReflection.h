#pragma once
// Registration of the UI toolkit's widgets for access by name (layouts,
// tooltips and the cursor address widgets that way).
namespace brindlekit {

class BkUIReflection {
 public:
  BkUIReflection() = delete;
  // Registers every toolkit class, bases first; safe to call again.
  static void registerClasses();
};

}  // namespace brindlekit
