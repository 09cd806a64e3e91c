#pragma once
// Every toolkit widget: a sprite (or sprite group) with a layout name and a
// switch for its event reports. The container, the cursor and the tooltips
// reach widgets through this interface, never through their classes.
#include <optional>
#include <string>

namespace brindlekit {

class BkSprite;

class IBkUIWidget {
 public:
  // A widget freed while a container still has it as its focus takes it away.
  virtual ~IBkUIWidget();
  // The widget as the sprite it is (position, size, flags).
  virtual BkSprite& widgetSprite() = 0;
  virtual const std::optional<std::string>& widgetName() const = 0;
  virtual bool widgetBroadcasts() const = 0;
};

}  // namespace brindlekit
