#include "brindlekit/system/frontEnds/DiagnosticFrontEnds.h"

#include "brindlekit/system/frontEnds/BitmapLogFrontEnd.h"
#include "brindlekit/system/frontEnds/ConsoleFrontEnd.h"
#include "brindlekit/system/frontEnds/DebuggerFrontEnd.h"
#include "brindlekit/system/frontEnds/LogFrontEnd.h"
#include "brindlekit/system/frontEnds/WatchFrontEnd.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit::DiagnosticFrontEnds {

namespace {

rt::Dynamic none() { return rt::Dynamic(); }
rt::Dynamic arg(rt::Args a, size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); }
bool flag(rt::Args a, size_t i) { return i < a.size() && a[i].isBool() && a[i].asBool(); }

// An operation of the inert overlay: it takes any arguments and does nothing.
template <class T>
rt::Dynamic nothing(T&, rt::Args) {
  return none();
}

void registerLog() {
  using L = LogFrontEnd;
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
      .method("processTraceData", [](L& l, rt::Args a) {
        l.processTraceData("", 0, arg(a, 0).toString());
        return none();
      });
}

void registerConsole() {
  using C = ConsoleFrontEnd;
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

}  // namespace

void registerClasses() {
  if (rt::ClassRegistry::instance().classOf<LogFrontEnd>()) return;
  registerLog();
  registerConsole();
  registerWatch();
  registerBitmapLog();
  registerDebugger();
}

}  // namespace brindlekit::DiagnosticFrontEnds
