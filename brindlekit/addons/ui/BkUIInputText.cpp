#include "brindlekit/addons/ui/BkUIInputText.h"

#include "brindlekit/addons/ui/BkUI.h"

namespace brindlekit {

void BkUIInputText::onChange(const std::string& action) {
  BkInputText::onChange(action);
  // The events go to the screen shown; with none, no one hears them, and a
  // long text is not copied for each key.
  if (!broadcastToBkUI || !BkUI::getLeafUIState()) return;
  // One copy of the text for both events of an edit.
  const rt::Dynamic data(text);
  auto send = [this, &data](const std::string& eventName) { BkUI::event(eventName, this, data, params); };
  if (action == BACKSPACE_ACTION || action == DELETE_ACTION) {
    send(DELETE_EVENT);
    send(CHANGE_EVENT);
  } else if (action == ENTER_ACTION) {
    send(ENTER_EVENT);
  } else if (action == INPUT_ACTION) {
    send(INPUT_EVENT);
    send(CHANGE_EVENT);
  }
}

void BkUIInputText::resize(double width, double height) {
  set_width(width);
  set_height(height);
  calcFrame(true);
}

void BkUIInputText::destroy() {
  BkUI::releaseFocusEverywhere(*this);
  BkInputText::destroy();
}

}  // namespace brindlekit
