#pragma once
// Access by name for the drop-down menu, the nine-slice sprite, the bar, the
// line, tile test and region widgets, anchors, tooltips and the UI cursor.
namespace brindlekit {

class BkUIWidgetReflection {
 public:
  BkUIWidgetReflection() = delete;
  // Idempotent; the toolkit's base widgets must be registered first.
  static void registerClasses();
};

}  // namespace brindlekit
