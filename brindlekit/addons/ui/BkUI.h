#pragma once
// The UI container: a widget group that passes its widgets' events and
// requests to its owner, keeps the focused widget, and carries the static
// event route every widget reports through: an event goes to the deepest
// open screen (the current state followed down its sub-states) and is
// handled only when that screen is a UI screen; otherwise it is dropped.
//
// Layout loading and the registries of named widgets build on this class.
#include <string>

#include "brindlekit/addons/ui/BkUIGroup.h"
#include "brindlekit/addons/ui/interfaces/IEventGetter.h"

namespace brindlekit {

class BkState;
class IBkUIState;

class BkUI : public BkUIGroup, public IEventGetter {
 public:
  // The owner receives the container's events; the outer container is where
  // lookups continue. Neither is owned.
  explicit BkUI(IEventGetter* owner = nullptr, BkUI* outer = nullptr);

  // The route of every widget event; the sender is the widget itself.
  static void event(const std::string& name, rt::Object* sender, const rt::Dynamic& data,
                    const BkUIParams& params = nullptr);
  static rt::Dynamic request(const std::string& name, rt::Object* sender, const rt::Dynamic& data,
                             const BkUIParams& params = nullptr);
  // The deepest open screen, whatever its type; null before the first state.
  static BkState* deepestScreen();
  // The deepest open screen when it is a UI screen, else null.
  static IBkUIState* getLeafUIState();
  static void forceFocus(bool give, IBkUIWidget* widget);

  void getEvent(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                const BkUIParams& params = nullptr) override;
  rt::Dynamic getRequest(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                         const BkUIParams& params = nullptr) override;
  void callEvent(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                 const BkUIParams& params = nullptr) {
    getEvent(name, sender, data, params);
  }
  bool get_isRoot() const;
  IBkUIWidget* set_focus(IBkUIWidget* widget);
  void destroy() override;

  IBkUIWidget* focus = nullptr;  // a member of the container; not owned
  IEventGetter* _ptr = nullptr;
  BkUI* _superIndexUI = nullptr;
};

}  // namespace brindlekit
