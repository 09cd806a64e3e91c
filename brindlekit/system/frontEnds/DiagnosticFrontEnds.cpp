/*
 * Registers the diagnostic front ends, the signal and pause controls and the input recording units
 * with the runtime's class registry, so that dynamic code can reach them by name. registerClasses
 * runs one register function per group. Operations of the inert overlay share the `nothing`
 * template, which ignores its arguments and returns null. Working operations are lambdas that
 * unpack rt::Args through small helpers, which turn a missing argument into null, false or 0, and
 * then call the C++ method.
 */
#include "brindlekit/system/frontEnds/DiagnosticFrontEnds.h"

#include "brindlekit/system/debug/log/LogStyle.h"
#include "brindlekit/system/frontEnds/BitmapLogFrontEnd.h"
#include "brindlekit/system/frontEnds/ConsoleFrontEnd.h"
#include "brindlekit/system/frontEnds/DebuggerFrontEnd.h"
#include "brindlekit/system/frontEnds/LogFrontEnd.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "brindlekit/system/frontEnds/VCRFrontEnd.h"
#include "brindlekit/system/replay/CodeValuePair.h"
#include "brindlekit/system/replay/MouseRecord.h"
#include "brindlekit/system/frontEnds/WatchFrontEnd.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit::DiagnosticFrontEnds {

namespace {

rt::Dynamic none() { return rt::Dynamic(); }
// An index past the end gives null, so callers by name may leave out trailing arguments.
rt::Dynamic arg(rt::Args a, size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); }
// Strict: only a Bool that is true counts. A missing argument, null or the number 1 reads as
// false.
bool flag(rt::Args a, size_t i) { return i < a.size() && a[i].isBool() && a[i].asBool(); }

// The macro utility has no members: it is only found by name.
class MacroUtil : public rt::Object {};

// An operation of the inert overlay: it takes any arguments and does nothing.
template <class T>
rt::Dynamic nothing(T&, rt::Args) {
  return none();
}

void registerLog() {
  using L = LogFrontEnd;
  // redirectTraces is written through its setter because the setter also swaps the runtime's trace
  // function; as a plain field, an assignment by name would change the flag and nothing else.
  rt::ClassBuilder<L>("brindlekit.system.frontEnds.LogFrontEnd")
      .constructor<>()
      .property<&L::redirectTraces, &L::set_redirectTraces>("redirectTraces")
      .method("add", &nothing<L>)
      .method("warn", &nothing<L>)
      .method("error", &nothing<L>)
      .method("notice", &nothing<L>)
      .method("advanced", &nothing<L>)
      .method("clear", &nothing<L>)
      .method("set_redirectTraces", [](L& l, rt::Args a) { return rt::Dynamic(l.set_redirectTraces(flag(a, 0))); })
      // The printer traces go to when they are not redirected: reads as a
      // function of (file, line, message); takes such a function.
      .accessor("_standardTraceFunction",
                [](rt::Object& o) {
                  // The closure keeps its own copy, so a function read out earlier goes on
                  // printing the same way after the field is replaced.
                  rt::TraceFunction trace = static_cast<L&>(o)._standardTraceFunction;
                  // An empty trace function reads as null rather than as a function that fails
                  // when called.
                  if (!trace) return none();
                  return rt::Dynamic(rt::Function::closure([trace](rt::Args a) {
                    trace(arg(a, 0).toString(), arg(a, 1).isNumber() ? arg(a, 1).toInt() : 0, arg(a, 2).toString());
                    return none();
                  }));
                },
                [](rt::Object& o, const rt::Dynamic& v) {
                  auto& log = static_cast<L&>(o);
                  if (!v.isFunction()) {
                    log._standardTraceFunction = rt::traceFunction();
                    return;
                  }
                  // This only stores the printer. It comes into force at the next
                  // set_redirectTraces(false), which hands the field to the runtime.
                  log._standardTraceFunction = [function = v.asFunction()](std::string_view file, int line,
                                                                           std::string_view message) {
                    // The views are copied into strings, so the called function may keep its
                    // arguments after the traced text is gone.
                    function->call({rt::Dynamic(std::string(file)), rt::Dynamic(line), rt::Dynamic(std::string(message))});
                  };
                })
      .method("processTraceData", [](L& l, rt::Args a) {
        l.processTraceData("", 0, arg(a, 0).toString());
        return none();
      });
}

void registerConsole() {
  using C = ConsoleFrontEnd;
  // The two options are plain fields because setting them has no side effect; the registration
  // calls accept anything and return null.
  rt::ClassBuilder<C>("brindlekit.system.frontEnds.ConsoleFrontEnd")
      .constructor<>()
      .field<&C::autoPause>("autoPause")
      .field<&C::stepAfterCommand>("stepAfterCommand")
      .method("registerFunction", &nothing<C>)
      .method("registerObject", &nothing<C>)
      .method("registerClass", &nothing<C>)
      .method("registerEnum", &nothing<C>);
}

void registerWatch() {
  using W = WatchFrontEnd;
  // Watch calls made by name succeed with whatever arguments they bring and give back null.
  rt::ClassBuilder<W>("brindlekit.system.frontEnds.WatchFrontEnd")
      .constructor<>()
      .method("add", &nothing<W>)
      .method("remove", &nothing<W>)
      .method("addQuick", &nothing<W>)
      .method("removeQuick", &nothing<W>)
      .method("addExpression", &nothing<W>)
      .method("removeExpression", &nothing<W>)
      .method("addMouse", &nothing<W>)
      .method("removeMouse", &nothing<W>);
}

void registerBitmapLog() {
  using B = BitmapLogFrontEnd;
  rt::ClassBuilder<B>("brindlekit.system.frontEnds.BitmapLogFrontEnd")
      .constructor<>()
      .method("add", &nothing<B>)
      .method("clearAt", &nothing<B>)
      .method("clear", &nothing<B>)
      .method("viewCache", &nothing<B>);
}

void registerDebugger() {
  using D = DebuggerFrontEnd;
  // `precision` goes through accessors because its value lives in the static
  // BkDebugText::precision, shared by every front end and the debug strings. drawDebug and visible
  // can be assigned or set through their set_ methods, which return the stored value. addButton
  // and track give null by name, just as their C++ versions return nullptr.
  rt::ClassBuilder<D>("brindlekit.system.frontEnds.DebuggerFrontEnd")
      .constructor<>()
      .accessor<&D::get_precision, &D::set_precision>("precision")
      .field<&D::toggleKeys>("toggleKeys")
      .property<&D::drawDebug, &D::set_drawDebug>("drawDebug")
      .field<&D::drawDebugChanged>("drawDebugChanged")
      .field<&D::visibilityChanged>("visibilityChanged")
      .property<&D::visible, &D::set_visible>("visible")
      .method("setLayout", &nothing<D>)
      .method("resetLayout", &nothing<D>)
      .method("addButton", &nothing<D>)
      .method("removeButton", &nothing<D>)
      .method("addTrackerProfile", &nothing<D>)
      .method("track", &nothing<D>)
      .method("set_drawDebug", [](D& d, rt::Args a) { return rt::Dynamic(d.set_drawDebug(flag(a, 0))); })
      .method("set_visible", [](D& d, rt::Args a) { return rt::Dynamic(d.set_visible(flag(a, 0))); });
}

// Missing and null both count as 0; other values go through the runtime's own conversion.
int32_t integer(rt::Args a, size_t i) { return i < a.size() && !a[i].isNull() ? rt::fromDynamic<int32_t>(a[i]) : 0; }

// The signals are made once and never replaced: read-only by name.
template <auto F>
rt::Dynamic signalOf(rt::Object& o) {
  // F is a pointer to a member, so each signal gets a getter function of its own from this one
  // template. The cast relies on the getter being registered for SignalFrontEnd alone.
  return rt::Dynamic(static_cast<SignalFrontEnd&>(o).*F);
}

// The signals front end and the loop's pause control.
void registerLoopFrontEnds() {
  using S = SignalFrontEnd;
  // stateSwitched and gameStarted are read through getter methods of the class instead of
  // signalOf, and those getters can also be called by name.
  rt::ClassBuilder<S>("brindlekit.system.frontEnds.SignalFrontEnd")
      .constructor<>()
      .accessor("preStateSwitch", &signalOf<&S::preStateSwitch>)
      .accessor("postStateSwitch", &signalOf<&S::postStateSwitch>)
      .accessor<&S::get_stateSwitched>("stateSwitched")
      .accessor("preStateCreate", &signalOf<&S::preStateCreate>)
      .accessor("gameResized", &signalOf<&S::gameResized>)
      .accessor("preGameReset", &signalOf<&S::preGameReset>)
      .accessor("postGameReset", &signalOf<&S::postGameReset>)
      .accessor("preGameStart", &signalOf<&S::preGameStart>)
      .accessor("postGameStart", &signalOf<&S::postGameStart>)
      .accessor<&S::get_gameStarted>("gameStarted")
      .accessor("preUpdate", &signalOf<&S::preUpdate>)
      .accessor("postUpdate", &signalOf<&S::postUpdate>)
      .accessor("preDraw", &signalOf<&S::preDraw>)
      .accessor("postDraw", &signalOf<&S::postDraw>)
      .accessor("focusGained", &signalOf<&S::focusGained>)
      .accessor("focusLost", &signalOf<&S::focusLost>)
      .method("get_stateSwitched", [](S& s, rt::Args) { return rt::Dynamic(s.get_stateSwitched()); })
      .method("get_gameStarted", [](S& s, rt::Args) { return rt::Dynamic(s.get_gameStarted()); })
      .method("destroy", [](S& s, rt::Args) {
        s.destroy();
        return none();
      });
  using V = VCRFrontEnd;
  // Writing these two fields by name sets the flag alone, without going through pause or resume.
  rt::ClassBuilder<V>("brindlekit.system.frontEnds.VCRFrontEnd")
      .constructor<>()
      .field<&V::paused>("paused")
      .field<&V::stepRequested>("stepRequested")
      .method("pause", [](V& v, rt::Args) {
        v.pause();
        return none();
      })
      .method("resume", [](V& v, rt::Args) {
        v.resume();
        return none();
      });
}

// The units of input recordings, made by name with their constructor's
// arguments (missing or null ones count as 0).
void registerRecords() {
  using C = CodeValuePair;
  // A factory takes the place of a plain constructor because the arguments must be unpacked:
  // creating one with just 65 passes 65 and 0.
  rt::ClassBuilder<C>("brindlekit.system.replay.CodeValuePair")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<C>(integer(a, 0), integer(a, 1)); })
      .field<&C::code>("code")
      .field<&C::value>("value");
  using M = MouseRecord;
  rt::ClassBuilder<M>("brindlekit.system.replay.MouseRecord")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Creating one with (10, 20) passes 10, 20, 0, 0.
        return rt::make<M>(integer(a, 0), integer(a, 1), integer(a, 2), integer(a, 3));
      })
      .field<&M::x>("x")
      .field<&M::y>("y")
      .field<&M::button>("button")
      .field<&M::wheel>("wheel");
  rt::ClassBuilder<MacroUtil>("brindlekit.system.macros.BkMacroUtil");
}

}  // namespace

void registerClasses() {
  // LogFrontEnd stands for the whole group: once it is registered, none of the calls below run
  // again. Registering it separately beforehand would leave the rest without names.
  if (rt::ClassRegistry::instance().classOf<LogFrontEnd>()) return;
  LogStyle::registerClass();
  registerLog();
  registerConsole();
  registerWatch();
  registerBitmapLog();
  registerDebugger();
  registerLoopFrontEnds();
  registerRecords();
}

}  // namespace brindlekit::DiagnosticFrontEnds
