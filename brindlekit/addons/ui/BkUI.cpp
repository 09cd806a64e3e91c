#include "brindlekit/addons/ui/BkUI.h"

#include "brindlekit/BkG.h"
#include "brindlekit/BkState.h"
#include "brindlekit/BkSubState.h"
#include "brindlekit/addons/ui/interfaces/IBkUIState.h"

namespace brindlekit {

BkUI::BkUI(IEventGetter* owner, BkUI* outer) : BkUIGroup(0, 0), _ptr(owner), _superIndexUI(outer) {}

BkState* BkUI::deepestScreen() {
  BkState* screen = BkG::get_state();
  while (screen && screen->subState) screen = screen->subState.get();
  return screen;
}

IBkUIState* BkUI::getLeafUIState() { return dynamic_cast<IBkUIState*>(deepestScreen()); }

void BkUI::event(const std::string& name, rt::Object* sender, const rt::Dynamic& data, const BkUIParams& params) {
  if (IBkUIState* screen = getLeafUIState()) screen->getEvent(name, rt::Dynamic(rt::refOf(sender)), data, params);
}

rt::Dynamic BkUI::request(const std::string& name, rt::Object* sender, const rt::Dynamic& data,
                          const BkUIParams& params) {
  IBkUIState* screen = getLeafUIState();
  return screen ? screen->getRequest(name, rt::Dynamic(rt::refOf(sender)), data, params) : rt::Dynamic();
}

void BkUI::forceFocus(bool give, IBkUIWidget* widget) {
  if (IBkUIState* screen = getLeafUIState()) screen->forceFocus(give, widget);
}

void BkUI::getEvent(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                    const BkUIParams& params) {
  if (_ptr) _ptr->getEvent(name, sender, data, params);
}

rt::Dynamic BkUI::getRequest(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                             const BkUIParams& params) {
  return _ptr ? _ptr->getRequest(name, sender, data, params) : rt::Dynamic();
}

bool BkUI::get_isRoot() const {
  return _ptr != nullptr && static_cast<IEventGetter*>(getLeafUIState()) == _ptr;
}

IBkUIWidget* BkUI::set_focus(IBkUIWidget* widget) {
  focus = widget;
  return focus;
}

void BkUI::destroy() {
  focus = nullptr;
  _ptr = nullptr;
  _superIndexUI = nullptr;
  BkUIGroup::destroy();
}

}  // namespace brindlekit
