/*
 * Flips the paused flag and the system cursor together; with no mouse object yet, the cursor
 * counts as not the system's, so pause still shows it.
 */
#include "brindlekit/system/frontEnds/VCRFrontEnd.h"

#include "brindlekit/BkG.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "host/Mouse.h"

namespace brindlekit {

namespace {

bool mouseUsesSystemCursor() { return BkG::mouse && BkG::mouse->useSystemCursor; }

}  // namespace

void VCRFrontEnd::pause() {
  if (paused) return;
  if (!mouseUsesSystemCursor()) host::Mouse::show();
  paused = true;
}

void VCRFrontEnd::resume() {
  if (!paused) return;
  if (!mouseUsesSystemCursor()) host::Mouse::hide();
  paused = false;
}

}  // namespace brindlekit
