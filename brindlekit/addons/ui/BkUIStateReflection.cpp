// The UI-state bases by name, so that every game screen derived from one is
// found with its bases and its flags can be read and set by layouts.
#include "brindlekit/addons/transition/TransitionReflection.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUICursor.h"
#include "brindlekit/addons/ui/BkUIState.h"
#include "brindlekit/addons/ui/BkUISubState.h"
#include "brindlekit/addons/ui/BkUITooltipManager.h"
#include "brindlekit/addons/ui/interfaces/IBkUIWidget.h"
#include "brindlekit/addons/ui/interfaces/IFireTongue.h"
#include "brindlekit/addons/ui/BkUITooltip.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

// Describes this state to the class registry: a factory, its plain flags and a few methods. The
// cursor, the tooltips and the container are not listed, unlike in BkUISubState below. Methods
// that return nothing use a comma expression to make the call and then give back a null value.
void BkUIState::registerClass() {
  if (rt::ClassRegistry::instance().classOf<BkUIState>()) return;
  // Comes before the builder, which names a transitionable state as the base class.
  TransitionReflection::registerClasses();
  using U = BkUIState;
  using namespace reflection_args;
  rt::ClassBuilder<U, BkTransitionableState>("brindlekit.addons.ui.BkUIState")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // The first argument is the transition in and the second the transition out, as in the
        // constructor.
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
        // C++ default arguments do not apply to a call by name, so "ui" and true are repeated here
        // and must be kept in step with the declaration of getText.
        return rt::Dynamic(u.getText(value<std::string>(a, 0, ""), value<std::string>(a, 1, "ui"), flag(a, 2, true)));
      });
}

namespace {

// The widget a call names, when it is one of the toolkit's widgets.
IBkUIWidget* widgetArg(rt::Args a, size_t i) {
  // The argument is checked before it is read. An object that is not a widget gives null instead
  // of an error, and the raw pointer does not keep the widget alive.
  return reflection_args::given(a, i) && a[i].isInstance() ? dynamic_cast<IBkUIWidget*>(a[i].asInstance().get())
                                                           : nullptr;
}

// The text fallback by name: a function of (flag, context, safe) giving a text.
BkUISubState::TextFallback textFallbackFrom(const rt::Dynamic& value) {
  // Null clears the fallback, and textFallbackValue reads an empty one back as null.
  if (value.isNull()) return nullptr;
  // A wrong value fails when it is assigned, not later when a text is first asked for.
  if (!value.isFunction()) throw rt::Error("getTextFallback: a function is expected, not " + value.toString());
  // The closure holds the function itself, so the fallback works after the value it came from is
  // gone.
  return [function = value.asFunction()](const std::string& flag, const std::string& context, bool safe) {
    const rt::Dynamic args[] = {rt::Dynamic(flag), rt::Dynamic(context), rt::Dynamic(safe)};
    // Whatever the function returns is turned into text, so a number 5 comes back as "5".
    return function->call(rt::Args(args, 3)).toString();
  };
}
// The opposite of textFallbackFrom. Each read wraps a copy of the fallback in a new function, so a
// function set by name and read back is a wrapper and not the same object.
rt::Dynamic textFallbackValue(const BkUISubState::TextFallback& fallback) {
  if (!fallback) return rt::Dynamic();
  return rt::Dynamic(rt::Function::closure([fallback](rt::Args a) {
    using namespace reflection_args;
    // Missing arguments become "" and false here, while getText uses "ui" and true: a call with
    // just a flag passes on (flag, "", false).
    return rt::Dynamic(fallback(value<std::string>(a, 0, ""), value<std::string>(a, 1, ""), flag(a, 2, false)));
  }));
}

}  // namespace

// Describes the substate in the same way but exposes more: its widgets, the localisation provider,
// the reload state and the text fallback. Accessors stand in where a member is not a plain value
// that can be read and written directly.
void BkUISubState::registerClass() {
  if (rt::ClassRegistry::instance().classOf<BkUISubState>()) return;
  using U = BkUISubState;
  using namespace reflection_args;
  rt::ClassBuilder<U, BkSubState>("brindlekit.addons.ui.BkUISubState")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<U>(value<uint32_t>(a, 0, 0)); })
      .field<&U::destroyed>("destroyed")
      .field<&U::cursor>("cursor")
      .field<&U::_makeCursor>("_makeCursor")
      .field<&U::tooltips>("tooltips")
      .field<&U::_xml_id>("_xml_id")
      .field<&U::_ui>("_ui")
      .accessor("_tongue", [](rt::Object& o) {
        // The provider is held as an interface, so it can be handed out only if it is also a
        // runtime object; otherwise the property reads as null. No setter is given.
        auto* tongue = dynamic_cast<rt::Object*>(static_cast<U&>(o)._tongue);
        return tongue ? rt::Dynamic(rt::refOf(tongue)) : rt::Dynamic();
      }, nullptr)
      .field<&U::reload_ui_on_resize>("reload_ui_on_resize")
      .accessor("_reload", [](rt::Object& o) { return rt::Dynamic(static_cast<U&>(o)._reloadState.pending); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<U&>(o)._reloadState.pending = rt::fromDynamic<bool>(v); })
      .accessor("_reload_countdown", [](rt::Object& o) { return rt::Dynamic(static_cast<U&>(o)._reloadState.countdown); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  // Sets the countdown alone. The pending flag is a separate property, so
                  // scheduling a rebuild by name means setting both, as neither setter goes
                  // through request.
                  static_cast<U&>(o)._reloadState.countdown = rt::fromDynamic<int32_t>(v);
                })
      .accessor("getTextFallback", [](rt::Object& o) { return textFallbackValue(static_cast<U&>(o).getTextFallback); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<U&>(o).getTextFallback = textFallbackFrom(v); })
      .method("getEvent",
              [](U& u, rt::Args a) {
                // A missing sender or data becomes a null value. The extra parameters cannot be
                // passed by name, so they keep their default.
                u.getEvent(value<std::string>(a, 0, ""), given(a, 1) ? a[1] : rt::Dynamic(),
                           given(a, 2) ? a[2] : rt::Dynamic());
                return rt::Dynamic();
              })
      .method("getRequest",
              [](U& u, rt::Args a) {
                // Arguments are treated as for getEvent, but the answer is passed back to the
                // caller.
                return u.getRequest(value<std::string>(a, 0, ""), given(a, 1) ? a[1] : rt::Dynamic(),
                                    given(a, 2) ? a[2] : rt::Dynamic());
              })
      .method("forceFocus", [](U& u, rt::Args a) { return u.forceFocus(flag(a, 0), widgetArg(a, 1)), rt::Dynamic(); })
      .method("forceScrollFactor",
              [](U& u, rt::Args a) { return u.forceScrollFactor(number(a, 0), number(a, 1)), rt::Dynamic(); })
      .method("reloadUI", [](U& u, rt::Args) { return u.reloadUI(), rt::Dynamic(); })
      .method("onShowTooltip",
              [](U& u, rt::Args a) { return u.onShowTooltip(object<BkUITooltip>(a, 0).get()), rt::Dynamic(); })
      .method("getText", [](U& u, rt::Args a) {
        // Uses the same defaults as the BkUIState entry, so a call by name fills in missing
        // arguments alike on both classes.
        return rt::Dynamic(u.getText(value<std::string>(a, 0, ""), value<std::string>(a, 1, "ui"), flag(a, 2, true)));
      });
}

}  // namespace brindlekit
