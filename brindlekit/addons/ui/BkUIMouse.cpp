/*
 * Holds the mouse's global screen position still across updates while pinned, and on release
 * recomputes it at once from the real pointer.
 */
#include "brindlekit/addons/ui/BkUIMouse.h"

#include "brindlekit/BkG.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/scaleModes/BaseScaleMode.h"

namespace brindlekit {

void BkUIMouse::update() {
  const int32_t pinnedX = _globalScreenX;
  const int32_t pinnedY = _globalScreenY;
  BkMouse::update();
  if (!updateGlobalScreenPosition) {
    _globalScreenX = pinnedX;
    _globalScreenY = pinnedY;
    // Overlap tests read the world position: it follows the pinned one.
    updatePositions();
  }
}

void BkUIMouse::followRealPointer() {
  updateGlobalScreenPosition = true;
  const display::Point position = gameMousePosition();
  // A missing scale mode or a zero scale counts as 1, so the divisions below never divide by zero.
  const double scaleX = BkG::scaleMode && BkG::scaleMode->scale->x() != 0 ? BkG::scaleMode->scale->x() : 1;
  const double scaleY = BkG::scaleMode && BkG::scaleMode->scale->y() != 0 ? BkG::scaleMode->scale->y() : 1;
  // Truncates before and after dividing: 101.7 at scale 2 becomes 101, then 50.
  _globalScreenX = static_cast<int32_t>(static_cast<int32_t>(position.x) / scaleX);
  _globalScreenY = static_cast<int32_t>(static_cast<int32_t>(position.y) / scaleY);
  updatePositions();
}

}  // namespace brindlekit
