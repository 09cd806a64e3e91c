/*
 * Sizes a one-pixel clear sprite to the requested rectangle, with a floor of 1 applied at
 * construction only, and drops container focus before the sprite's own teardown.
 */
#include "brindlekit/addons/ui/BkUIRegion.h"

#include "brindlekit/addons/ui/BkUI.h"

#include <algorithm>

namespace brindlekit {

void BkUIRegion::construct() {
  BkSprite::construct();
  makeGraphic(1, 1, 0x00000000);
  set_width(std::max(1.0, initialWidth_));
  set_height(std::max(1.0, initialHeight_));
}

void BkUIRegion::resize(double width, double height) {
  set_width(width);
  set_height(height);
}

void BkUIRegion::destroy() {
  BkUI::releaseFocusEverywhere(*this);
  BkSprite::destroy();
}

}  // namespace brindlekit
