#pragma once
// Makes the sprite drawing utilities and the code-point string utilities
// reachable by name. The line style and draw options of the drawing functions
// are records (anonymous objects) whose fields may be absent; the fields the
// functions fill in are written back into the caller's record.
namespace brindlekit {

class BkUtilReflection {
 public:
  // A second call does nothing.
  static void registerClasses();
  // The integer range ("brindlekit.util.BkRange"): start, end, active.
  static void registerRange();
};

}  // namespace brindlekit
