// The UI-state base by name, so that every game screen derived from it is
// found with its bases and its flags can be read and set by layouts.
#include "brindlekit/addons/transition/TransitionReflection.h"
#include "brindlekit/addons/ui/BkUIState.h"
#include "brindlekit/addons/ui/BkUITooltip.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

void BkUIState::registerClass() {
  if (rt::ClassRegistry::instance().classOf<BkUIState>()) return;
  TransitionReflection::registerClasses();
  using U = BkUIState;
  using namespace reflection_args;
  rt::ClassBuilder<U, BkTransitionableState>("brindlekit.addons.ui.BkUIState")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<U>(object<TransitionData>(a, 0), object<TransitionData>(a, 1));
      })
      .field<&U::destroyed>("destroyed")
      .field<&U::hideCursorOnSubstate>("hideCursorOnSubstate")
      .field<&U::_cursorHidden>("_cursorHidden")
      .field<&U::_xml_id>("_xml_id")
      .field<&U::_makeCursor>("_makeCursor")
      .field<&U::reload_ui_on_resize>("reload_ui_on_resize")
      .method("reloadUI", [](U& u, rt::Args) { return u.reloadUI(), rt::Dynamic(); })
      .method("onShowTooltip",
              [](U& u, rt::Args a) { return u.onShowTooltip(object<BkUITooltip>(a, 0).get()), rt::Dynamic(); })
      .method("getText", [](U& u, rt::Args a) {
        return rt::Dynamic(u.getText(value<std::string>(a, 0, ""), value<std::string>(a, 1, "ui"), flag(a, 2, true)));
      });
}

}  // namespace brindlekit
