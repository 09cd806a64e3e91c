#pragma once
// Access by name for the UI cursor's input lists, its gamepad and callback,
// its widget lists, the multi-inputs the lists hold and the XY enumeration.
#include "brindlekit/addons/ui/BkUICursor.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

class BkUICursorReflection {
 public:
  BkUICursorReflection() = delete;
  // The multi-inputs, their stick record and XY; before the cursor's members.
  static void registerInputs();
  // The cursor's members that hold inputs, the gamepad, the callback and lists.
  static void addCursorMembers(rt::ClassBuilder<BkUICursor, BkUISprite>& cursor);
  // The cursor's gamepad preference by name, GamepadID taking its id.
  static void registerAutoConnectPreference();
};

}  // namespace brindlekit
