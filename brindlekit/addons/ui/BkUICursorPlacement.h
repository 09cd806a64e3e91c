#pragma once
// Puts a UI screen's cursor on the screen once its root layout is built:
// drawn over the layout, holding the layout's widgets, on the first visible.
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUICursor.h"

namespace brindlekit {

class BkState;

class BkUICursorPlacement {
 public:
  BkUICursorPlacement() = delete;
  // Nothing without a cursor or a layout.
  static void place(BkState& screen, const rt::Ref<BkUICursor>& cursor, const rt::Ref<BkUI>& ui);
};

}  // namespace brindlekit
