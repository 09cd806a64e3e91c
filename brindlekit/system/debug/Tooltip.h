#pragma once
// The registry of the debugger's tooltips: makes them inside one shared
// container and takes them out of its list again.
#include <string>
#include <vector>

#include "brindlekit/system/debug/TooltipOverlay.h"

namespace brindlekit {

class Tooltip : public rt::Object {
 public:
  Tooltip() = delete;

  static std::vector<rt::Ref<TooltipOverlay>> _tooltips;
  static rt::Ref<display::Sprite> _container;

  static void init(const rt::Ref<display::Sprite>& container) { _container = container; }
  // A hidden tooltip for the element, on top of the container.
  static rt::Ref<TooltipOverlay> add(display::Sprite* element, const std::string& text);
  // Destroys the first tooltip of the element and drops it from the list;
  // false when the element has none.
  static bool remove(display::Sprite* element);
};

}  // namespace brindlekit
