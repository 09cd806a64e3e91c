/*
 * Drives the signal classes through add, addOnce, remove, removeAll, destroy and dispatch, using
 * listeners that are runtime functions. Most tests let each listener append its name to a log and
 * compare the whole log, so order and number of calls are checked together. A single removal asked
 * for during a dispatch is queued and carried out when that dispatch ends, which is why several
 * tests dispatch twice and look at the processing flag and the pending queue in between. The
 * handler list is read directly where the log alone could not prove what is registered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "brindlekit/util/BkSignal0.h"
#include "brindlekit/util/BkSignal1.h"
#include "brindlekit/util/BkSignal4.h"
#include "brindlekit/util/BkTypedSignal.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace brindlekit {
namespace {

using Fn = rt::Ref<rt::Function>;

// A listener that records its name in a shared log and then runs an action.
Fn logger(std::vector<std::string>& log, std::string name, std::function<void()> action = {}) {
  // The log is held by reference but the name and action are copied, so the log must outlive any
  // signal that may still call the listener. Each call builds a new closure, so a test that wants
  // to remove or look up a listener has to keep the Fn it registered.
  return rt::Function::closure([&log, name, action](rt::Args) {
    log.push_back(name);
    // Calling an empty std::function throws, hence the test. The name is logged before the action
    // runs, so a listener that throws or dispatches again still has its entry ahead of whatever it
    // causes.
    if (action) action();
    return rt::Dynamic();
  });
}

// The same text is expected for both orders of the conflict, add then addOnce included, although
// it names only one of them.
constexpr char kConflict[] =
    "You cannot addOnce() then add() the same listener without removing the relationship first.";

TEST(BkSignalTest, CallsListenersInOrderWithTheValuesGiven) {
  auto signal = rt::make<BkSignal4>();
  std::vector<std::string> seen;
  for (const char* name : {"a", "b", "c"}) {
    signal->add(rt::Function::closure([&seen, name](rt::Args v) {
      seen.push_back(std::string(name) + ":" + v[0].toString() + "," + v[1].toString() + "," +
                     v[2].toString() + "," + v[3].toString());
      return rt::Dynamic();
    }));
  }
  signal->dispatch(1, "x", true, 2.5);
  EXPECT_EQ(seen, (std::vector<std::string>{"a:1,x,true,2.5", "b:1,x,true,2.5", "c:1,x,true,2.5"}));
}

TEST(BkSignalTest, RegistrationRules) {
  // One row registers the same listener twice; the flags tell which call is used first and second,
  // and whether the second must throw. Repeating the same kind is harmless, mixing the kinds is an
  // error.
  struct Case {
    const char* name;
    bool firstOnce;
    bool secondOnce;
    bool throws;
  };
  const Case cases[] = {
      {"add twice", false, false, false},
      {"addOnce twice", true, true, false},
      {"add then addOnce", false, true, true},
      {"addOnce then add", true, false, true},
  };
  for (const Case& c : cases) {
    auto signal = rt::make<BkSignal0>();
    std::vector<std::string> log;
    Fn f = logger(log, "f");
    auto registerIt = [&](bool once) { once ? signal->addOnce(f) : signal->add(f); };
    registerIt(c.firstOnce);
    if (c.throws) {
      try {
        registerIt(c.secondOnce);
        // ADD_FAILURE records the failure without throwing, so the catch below cannot swallow it
        // and the remaining checks still run.
        ADD_FAILURE() << c.name << ": no error";
      } catch (const rt::Error& e) {
        EXPECT_EQ(e.message(), kConflict) << c.name;
      }
    } else {
      registerIt(c.secondOnce);
    }
    // These checks hold for the throwing rows too: a refused second call must leave the first
    // registration intact. The size is asserted because the next line reads element 0.
    ASSERT_EQ(signal->get_handlers()->size(), 1u) << c.name;
    // The first call decides the kind. In "addOnce then add" the handler still has dispatchOnce
    // set after the error.
    EXPECT_EQ((*signal->get_handlers())[0]->dispatchOnce, c.firstOnce) << c.name;
    signal->dispatch();
    EXPECT_EQ(log.size(), 1u) << c.name;
  }
}

TEST(BkSignalTest, NullAndUnknownListenersChangeNothing) {
  auto signal = rt::make<BkSignal0>();
  std::vector<std::string> log;
  Fn f = logger(log, "f");
  signal->add(nullptr);
  signal->addOnce(nullptr);
  signal->add(f);
  signal->remove(nullptr);
  signal->remove(logger(log, "never added"));
  EXPECT_FALSE(signal->has(nullptr));
  // Two null adds, one real add and two removals that match nothing leave exactly one handler.
  EXPECT_EQ(signal->get_handlers()->size(), 1u);
  signal->dispatch();
  EXPECT_EQ(log, std::vector<std::string>{"f"});
}

TEST(BkSignalTest, EmptyDispatchDoesNothing) {
  auto signal = rt::make<BkSignal1>();
  signal->dispatch(5);
  EXPECT_TRUE(signal->get_handlers()->empty());
  EXPECT_FALSE(signal->get_processingListeners());
}

TEST(BkSignalTest, BoundMethodsAreTheSameListenerWhenTargetAndMethodMatch) {
  // Only the addresses of these two serve as method keys. Both hold 0, but distinct objects have
  // distinct addresses, so the keys differ.
  static const char methodKey = 0;
  static const char otherMethodKey = 0;
  auto owner = rt::make<rt::Object>();
  auto stranger = rt::make<rt::Object>();
  int calls = 0;
  // Every call returns a new function object. The tests below can therefore only pass if listeners
  // are compared by target and key, not by object identity.
  auto bind = [&](const rt::Ref<rt::Object>& target, const void* key) {
    return rt::Function::bound(target, key, [&calls](rt::Args) {
      ++calls;
      return rt::Dynamic();
    });
  };
  auto signal = rt::make<BkSignal0>();
  signal->add(bind(owner, &methodKey));
  signal->add(bind(owner, &methodKey));  // a second binding: the same listener
  EXPECT_EQ(signal->get_handlers()->size(), 1u);
  EXPECT_TRUE(signal->has(bind(owner, &methodKey)));
  EXPECT_FALSE(signal->has(bind(stranger, &methodKey)));
  EXPECT_FALSE(signal->has(bind(owner, &otherMethodKey)));
  // Removes with yet another binding. Had the second add made its own handler, one would survive
  // here and calls would become 1.
  signal->remove(bind(owner, &methodKey));
  signal->dispatch();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(signal->get_handlers()->empty());
}

TEST(BkSignalTest, OnceListenerFiresOnlyOnTheFirstDispatch) {
  auto signal = rt::make<BkSignal0>();
  std::vector<std::string> log;
  Fn once = logger(log, "once");
  bool hadItDuringItsCall = false;
  // The watcher is registered second, so it runs after "once" has been called and can see whether
  // that handler is still listed.
  Fn watcher = logger(log, "plain", [&] { hadItDuringItsCall = signal->has(once); });
  signal->addOnce(once);
  signal->add(watcher);
  EXPECT_TRUE(signal->has(once));
  signal->dispatch();
  EXPECT_TRUE(hadItDuringItsCall);  // removal waits for the end of the dispatch
  EXPECT_FALSE(signal->has(once));
  signal->dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"once", "plain", "plain"}));
}

// Changes made by the first listener while the signal dispatches; listener
// "b" is registered after it, "late" is added by it.
TEST(BkSignalTest, ChangesDuringADispatch) {
  // The expected logs show how the changes differ in timing. A single removed listener is still
  // called in the current dispatch, an added one is reached in the same dispatch, and removeAll
  // stops it at once, leaving only "a".
  struct Case {
    const char* name;
    std::function<void(BkSignal0&, Fn& self, Fn& b, Fn& late)> change;
    std::vector<std::string> firstDispatch;
    std::vector<std::string> secondDispatch;
  };
  const Case cases[] = {
      {"removes itself", [](BkSignal0& s, Fn& self, Fn&, Fn&) { s.remove(self); },
       {"a", "b"}, {"b"}},
      {"removes a later listener", [](BkSignal0& s, Fn&, Fn& b, Fn&) { s.remove(b); },
       {"a", "b"}, {"a"}},
      {"adds a listener", [](BkSignal0& s, Fn&, Fn&, Fn& late) { s.add(late); },
       {"a", "b", "late"}, {"a", "b", "late"}},
      {"removes all", [](BkSignal0& s, Fn&, Fn&, Fn&) { s.removeAll(); }, {"a"}, {}},
      {"removes then adds back a later listener",
       [](BkSignal0& s, Fn&, Fn& b, Fn&) {
         // During a dispatch this only queues the handler of b, which stays in the list and is
         // still called this time.
         s.remove(b);
         s.add(b);  // finds the queued handler: the removal still happens
       },
       {"a", "b"}, {"a"}},
  };
  for (const Case& c : cases) {
    auto signal = rt::make<BkSignal0>();
    std::vector<std::string> log;
    // Declared before it is assigned because its own action has to hand it to the change. The
    // action captures these by reference, which works as they share one loop pass with the signal.
    Fn a, b = logger(log, "b"), late = logger(log, "late");
    bool changed = false;
    a = logger(log, "a", [&] {
      // Without this guard the second dispatch would repeat the change, and its log would no
      // longer show the effect of the first one alone.
      if (changed) return;
      changed = true;
      c.change(*signal, a, b, late);
    });
    signal->add(a);
    signal->add(b);
    signal->dispatch();
    EXPECT_EQ(log, c.firstDispatch) << c.name;
    // After the outermost dispatch neither the flag nor the queue may keep anything, or later
    // removals would be handled as if a dispatch were still running.
    EXPECT_FALSE(signal->get_processingListeners()) << c.name;
    EXPECT_TRUE(signal->get_pendingRemove()->empty()) << c.name;
    log.clear();
    signal->dispatch();
    EXPECT_EQ(log, c.secondDispatch) << c.name;
  }
}

TEST(BkSignalTest, NestedDispatchSkipsNoListenerAndCallsOnceListenersOnce) {
  auto signal = rt::make<BkSignal0>();
  std::vector<std::string> log;
  int depth = 0;
  Fn once = logger(log, "once");
  Fn nester = logger(log, "nester", [&] {
    // Only the first call nests: depth is 0 then and 1 on the call from the inner dispatch, which
    // ends the recursion.
    if (depth++ == 0) signal->dispatch();
  });
  Fn after = logger(log, "after");
  signal->addOnce(once);
  signal->add(nester);
  signal->add(after);
  // "once" has already run when nester starts the inner dispatch, so its handler may still be
  // listed but must not fire again there.
  signal->dispatch();
  // Inner dispatch: nester (not nesting again), after. Then the outer loop
  // goes on to "after", which must not be skipped although "once" is gone.
  EXPECT_EQ(log, (std::vector<std::string>{"once", "nester", "nester", "after", "after"}));
  EXPECT_FALSE(signal->has(once));
  EXPECT_EQ(signal->get_handlers()->size(), 2u);
  EXPECT_FALSE(signal->get_processingListeners());
}

TEST(BkSignalTest, DestroyFromInsideAListenerEndsTheDispatch) {
  auto signal = rt::make<BkSignal0>();
  std::vector<std::string> log;
  // The handler lists vanish while the loop over them is still on the stack, so dispatch has to
  // notice this after each listener returns.
  signal->add(logger(log, "a", [&] { signal->destroy(); }));
  signal->add(logger(log, "b"));
  signal->dispatch();
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  // After destroy the getters give null, not empty lists, unlike removeAll.
  EXPECT_EQ(signal->get_handlers(), nullptr);
  EXPECT_EQ(signal->get_pendingRemove(), nullptr);
  signal->dispatch();  // a destroyed signal stays inert
  signal->add(logger(log, "c"));
  EXPECT_FALSE(signal->has(logger(log, "c")));
}

TEST(BkSignalTest, ListenerDroppingTheLastReferenceToTheSignal) {
  auto signal = rt::make<BkSignal0>();
  std::vector<std::string> log;
  rt::Ref<BkSignal0> holder = signal;
  // From here holder is the only outside reference. When the first listener clears it, the running
  // dispatch must keep the signal alive itself, since "b" still has to be called.
  signal = nullptr;
  holder->addOnce(logger(log, "a", [&] { holder = nullptr; }));
  holder->add(logger(log, "b"));
  holder->dispatch();  // must finish without touching freed memory
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(holder);
}

TEST(BkSignalTest, AThrowingListenerLeavesTheSignalUsable) {
  auto signal = rt::make<BkSignal0>();
  std::vector<std::string> log;
  Fn once = logger(log, "once");
  signal->addOnce(once);
  // Placed after "once", so the error leaves the loop when a once-listener is already due for
  // removal. The error must reach the caller, yet the flag is reset and the removal done.
  signal->add(logger(log, "thrower", [] { throw rt::Error("boom"); }));
  EXPECT_THROW(signal->dispatch(), rt::Error);
  EXPECT_FALSE(signal->get_processingListeners());
  EXPECT_FALSE(signal->has(once));

  // A once-listener that throws is gone as well.
  Fn throwingOnce = logger(log, "throwing once", [] { throw rt::Error("once"); });
  auto other = rt::make<BkSignal0>();
  other->addOnce(throwingOnce);
  EXPECT_THROW(other->dispatch(), rt::Error);
  EXPECT_FALSE(other->has(throwingOnce));
  EXPECT_TRUE(other->get_handlers()->empty());
}

TEST(BkSignalTest, WrongNumberOfValuesIsRefused) {
  auto signal = rt::make<BkSignal1>();
  // A one-value signal given an empty list throws instead of letting listeners read a value that
  // is not there.
  EXPECT_THROW(signal->dispatchValues(rt::Args()), rt::Error);
}

TEST(BkSignalTest, TypedSignalPicksTheArityAndBoxesTheValues) {
  // The number of parameters in the signature selects the underlying class: two give a BkSignal2,
  // none a BkSignal0, as the casts below confirm.
  BkTypedSignal<void(int32_t, double)> resized;
  BkTypedSignal<void()> tick;
  std::vector<std::string> log;
  resized.add(rt::Function::closure([&](rt::Args v) {
    log.push_back(v[0].toString() + "x" + v[1].toString());
    return rt::Dynamic();
  }));
  Fn ticker = logger(log, "tick");
  tick.addOnce(ticker);
  EXPECT_TRUE(tick.has(ticker));
  resized.dispatch(1280, 720.5);
  tick.dispatch();
  tick.dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"1280x720.5", "tick"}));
  EXPECT_NE(dynamic_cast<BkSignal2*>(resized.signal().get()), nullptr);
  EXPECT_NE(dynamic_cast<BkSignal0*>(tick.signal().get()), nullptr);
  resized.removeAll();
  resized.dispatch(1, 2);
  // Still the two entries from before: removeAll emptied the typed signal, so the last dispatch
  // called nobody.
  EXPECT_EQ(log.size(), 2u);
}

}  // namespace
}  // namespace brindlekit
