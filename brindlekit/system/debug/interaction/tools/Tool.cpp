/*
 * Links a tool to the brain: a button click asks it to make the tool active, and the cursor image
 * is registered there under the tool's name. Subclasses run the base init first and set name and
 * shortcut before the button and cursor, because the setters read them at once.
 */
#include "brindlekit/system/debug/interaction/tools/Tool.h"

#include "brindlekit/system/debug/Tooltip.h"
#include "brindlekit/system/debug/interaction/Interaction.h"
#include "brindlekit/system/ui/BkSystemButton.h"

namespace brindlekit {

Tool::Tool() = default;

Tool& Tool::init(Interaction& brain) {
  _brain = &brain;
  return *this;
}

void Tool::destroy() {
  if (!button) return;
  Tooltip::remove(button.get());
  button->destroy();
}

// A tool counts as inactive while the layer is hidden, even if still chosen.
bool Tool::isActive() const { return _brain && _brain->activeTool.get() == this && _brain->visible(); }

void Tool::onButtonClicked() {
  if (_brain) _brain->setActiveTool(rt::refOf(this));
}

void Tool::setButton(const rt::Ref<display::BitmapData>& icon) {
  button = rt::make<BkSystemButton>(icon, [this] { onButtonClicked(); }, true);
  button->set_toggled(true);
  std::string text = _name;
  if (_shortcut) text += " (" + *_shortcut + ")";
  Tooltip::add(button.get(), text);
}

void Tool::setCursor(const rt::Ref<display::BitmapData>& image) {
  cursor = image;
  if (_brain) _brain->registerCustomCursor(_name, image);
}

}  // namespace brindlekit
