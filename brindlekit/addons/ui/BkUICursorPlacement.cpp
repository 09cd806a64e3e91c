/*
 * Adds the cursor to the state, fills it from the layout, then selects, since the search needs
 * widgets.
 */
#include "brindlekit/addons/ui/BkUICursorPlacement.h"

#include "brindlekit/BkState.h"

namespace brindlekit {

void BkUICursorPlacement::place(BkState& screen, const rt::Ref<BkUICursor>& cursor, const rt::Ref<BkUI>& ui) {
  if (!cursor || !ui) return;
  screen.add(cursor);
  cursor->addWidgetsFromUI(*ui);
  cursor->findVisibleLocation(0);
}

}  // namespace brindlekit
