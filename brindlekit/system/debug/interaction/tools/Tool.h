#pragma once
// The base of the interaction layer's editing tools: a name, an optional
// key shortcut shown in its tooltip, an optional toggle button in the Tools
// window, an optional cursor image, and the layer that drives it.
#include <optional>
#include <string>

#include "brindlekit/system/ui/BkSystemButton.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "display/BitmapData.h"
#include "display/Sprite.h"

namespace brindlekit {

class Interaction;

class Tool : public display::Sprite, public IBkDestroyable {
 public:
  Tool();

  rt::Ref<BkSystemButton> button;
  rt::Ref<display::BitmapData> cursor;
  std::string cursorInUse;
  std::string _name = "(Unknown tool)";
  std::optional<std::string> _shortcut;
  Interaction* _brain = nullptr;

  virtual Tool& init(Interaction& brain);
  virtual void update() {}
  virtual void draw() {}
  virtual void activate() {}
  virtual void deactivate() {}
  // The button stays on screen with its owner, but no longer calls a tool
  // that may be gone, and its tooltip is dropped.
  void destroy() override;

  const std::string& getName() const { return _name; }
  bool isActive() const;
  void onButtonClicked();
  // A toggle button showing the icon, dimmed while the tool is not active,
  // with the tool's name (and shortcut) as its tooltip.
  void setButton(const rt::Ref<display::BitmapData>& icon);
  void setCursor(const rt::Ref<display::BitmapData>& image);
  void setCursorInUse(const std::string& name) { cursorInUse = name; }
  void useDefaultCursor() { cursorInUse.clear(); }
};

}  // namespace brindlekit
