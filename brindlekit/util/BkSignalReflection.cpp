// Signals reached by name: the listener list's operations on the base class,
// and each concrete signal's own dispatch operation.
#include "brindlekit/math/ReflectionArgs.h"
#include "brindlekit/util/BkBaseSignal.h"
#include "brindlekit/util/BkSignal0.h"
#include "brindlekit/util/BkSignal1.h"
#include "brindlekit/util/BkSignal2.h"
#include "brindlekit/util/BkSignal3.h"
#include "brindlekit/util/BkSignal4.h"
#include "brindlekit/util/BkSignalHandler.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

namespace {

// A call by name may bring too few values. A missing position is passed on as an empty Dynamic, so
// nothing is read past the end of the argument list.
rt::Dynamic argument(rt::Args args, size_t i) { return i < args.size() ? args[i] : rt::Dynamic(); }

// A signal may have no list to show, and a null pointer then reads as an empty Dynamic instead of
// being dereferenced.
rt::Dynamic handlerList(const BkBaseSignal::HandlerList* handlers) {
  return handlers ? rt::toDynamic(*handlers) : rt::Dynamic();
}

// Registers one concrete signal as a child of BkBaseSignal. The numbered name and the plain
// "dispatch" run the same callable, so a caller by name need not know how many values the signal
// takes. The callable is captured by value because the registered methods run after this function
// has returned.
template <class Signal>
void registerSignal(const char* name, const char* dispatchName,
                    std::function<void(Signal&, rt::Args)> dispatch) {
  rt::ClassBuilder<Signal, BkBaseSignal>(name)
      .template constructor<>()
      .method(dispatchName, [dispatch](Signal& signal, rt::Args args) {
        dispatch(signal, args);
        return rt::Dynamic();
      })
      .method("dispatch", [dispatch](Signal& signal, rt::Args args) {
        dispatch(signal, args);
        return rt::Dynamic();
      });
}

}  // namespace

// Reading the property gives a function already bound to its signal. The closure holds a Ref, so
// the signal stays alive for as long as someone keeps that function, even when the other owners
// have let go.
static rt::Dynamic dispatchValue(rt::Object& o) {
  rt::Ref<BkBaseSignal> signal = rt::refOf(&static_cast<BkBaseSignal&>(o));
  return rt::Dynamic(rt::Function::closure([signal](rt::Args a) {
    signal->dispatchValues(a);
    return rt::Dynamic();
  }));
}

// May be called repeatedly. The base class is registered ahead of the concrete signals that name
// it as their parent.
void BkBaseSignal::registerClasses() {
  // The base class's entry stands for the whole set: once it is there, the handler and the
  // concrete signals are not registered again.
  if (rt::ClassRegistry::instance().classOf<BkBaseSignal>()) return;
  using S = BkBaseSignal;
  using reflection_args::flag;
  using reflection_args::object;
  rt::ClassBuilder<BkBaseSignal>("brindlekit.util._BkSignal.BkBaseSignal")
      .method<&S::add>("add")
      .method<&S::addOnce>("addOnce")
      .method<&S::remove>("remove")
      .method<&S::removeAll>("removeAll")
      .method<&S::has>("has")
      .method<&S::destroy>("destroy")
      .method("registerListener",
              [](S& s, rt::Args a) {
                return rt::Dynamic(s.registerListener(object<rt::Function>(a, 0), flag(a, 1)));
              })
      .method("getHandler",
              [](S& s, rt::Args a) { return rt::Dynamic(s.getHandler(object<rt::Function>(a, 0))); })
      .accessor<&S::get_processingListeners>("processingListeners")
      // The signal's own dispatch, bound to it; set by the kind, so read-only.
      .accessor("dispatch", &dispatchValue)
      .method("get_dispatch", [](S& s, rt::Args) { return dispatchValue(s); })
      // The lists a dispatch walks: changed only through add and remove.
      .accessor("handlers", [](rt::Object& o) { return handlerList(static_cast<S&>(o).get_handlers()); })
      .accessor("pendingRemove", [](rt::Object& o) { return handlerList(static_cast<S&>(o).get_pendingRemove()); });
  using H = BkSignalHandler;
  // The handler has no default constructor, so a factory builds it from the listener and the once
  // flag.
  rt::ClassBuilder<H>("brindlekit.util._BkSignal.BkSignalHandler")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<H>(object<rt::Function>(a, 0), flag(a, 1)); })
      .field<&H::listener>("listener")
      .field<&H::dispatchOnce>("dispatchOnce")
      .field<&H::spent>("spent")
      .method("destroy", [](H& h, rt::Args) { h.destroy(); return rt::Dynamic(); });

  // Each lambda spreads the argument list over a fixed number of parameters. Called by name with
  // only 5, dispatch2 receives 5 and an empty Dynamic; called with 5, 6 and 7, it drops the 7.
  registerSignal<BkSignal0>("brindlekit.util._BkSignal.BkSignal0", "dispatch0",
                            [](BkSignal0& s, rt::Args) { s.dispatch0(); });
  registerSignal<BkSignal1>("brindlekit.util._BkSignal.BkSignal1", "dispatch1",
                            [](BkSignal1& s, rt::Args a) { s.dispatch1(argument(a, 0)); });
  registerSignal<BkSignal2>("brindlekit.util._BkSignal.BkSignal2", "dispatch2",
                            [](BkSignal2& s, rt::Args a) { s.dispatch2(argument(a, 0), argument(a, 1)); });
  registerSignal<BkSignal3>("brindlekit.util._BkSignal.BkSignal3", "dispatch3", [](BkSignal3& s, rt::Args a) {
    s.dispatch3(argument(a, 0), argument(a, 1), argument(a, 2));
  });
  registerSignal<BkSignal4>("brindlekit.util._BkSignal.BkSignal4", "dispatch4", [](BkSignal4& s, rt::Args a) {
    s.dispatch4(argument(a, 0), argument(a, 1), argument(a, 2), argument(a, 3));
  });
}

}  // namespace brindlekit
