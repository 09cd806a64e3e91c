/*
 * Keeps one static list of tooltip overlays, and the container that new ones are drawn in, for the
 * whole program. Removal looks an overlay up by its owner.
 */
#include "brindlekit/system/debug/Tooltip.h"

namespace brindlekit {

std::vector<rt::Ref<TooltipOverlay>> Tooltip::_tooltips;
rt::Ref<display::Sprite> Tooltip::_container;

rt::Ref<TooltipOverlay> Tooltip::add(display::Sprite* element, const std::string& text) {
  auto overlay = rt::make<TooltipOverlay>(element, text);
  // Without a container the tooltip works but cannot be raised on screen.
  if (_container) _container->addChild(overlay);
  _tooltips.push_back(overlay);
  return overlay;
}

bool Tooltip::remove(display::Sprite* element) {
  for (auto it = _tooltips.begin(); it != _tooltips.end(); ++it) {
    if (!*it || (*it)->owner.get() != element) continue;
    // Holding a reference keeps the overlay alive past the erase, so destroy() can still run.
    rt::Ref<TooltipOverlay> overlay = *it;
    _tooltips.erase(it);
    overlay->destroy();
    return true;
  }
  return false;
}

}  // namespace brindlekit
