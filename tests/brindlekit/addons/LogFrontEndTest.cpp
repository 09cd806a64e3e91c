// Trace redirection through the log front end, the log style presets, and
// the registry's five diagnostic front ends, directly and by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/system/frontEnds/BitmapLogFrontEnd.h"
#include "brindlekit/system/frontEnds/ConsoleFrontEnd.h"
#include "brindlekit/system/frontEnds/DebuggerFrontEnd.h"
#include "brindlekit/system/frontEnds/LogFrontEnd.h"
#include "brindlekit/system/frontEnds/WatchFrontEnd.h"
#include "brindlekit/util/BkDebugText.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace brindlekit {
namespace {

// The front end remembers the trace function in place when it is made, and turning redirection off
// puts that one back. The recorder is installed before the front end and an empty function after
// it, so "shown" can reach the list only if the earlier function is restored.
TEST(LogFrontEndTest, RedirectionSilencesTracesAndRestoresTheFunctionOfCreation) {
  std::vector<std::string> seen;
  rt::setTraceFunction([&](std::string_view, int, std::string_view message) { seen.emplace_back(message); });
  auto log = rt::make<LogFrontEnd>();
  rt::setTraceFunction([](std::string_view, int, std::string_view) {});  // installed in between
  log->set_redirectTraces(true);
  rt::trace("here", 1, "hidden");
  log->set_redirectTraces(false);
  rt::trace("here", 2, "shown");
  EXPECT_EQ(seen, (std::vector<std::string>{"shown"}));
  // The recorder refers to the local list, so it must be removed before the list goes out of
  // scope.
  rt::setTraceFunction(nullptr);
}

// Makes its objects directly and never starts the registry, so the presets and the debugger front
// end must work without it.
TEST(LogFrontEndTest, PresetsAndDebuggerFlags) {
  const LogStyle plain;
  EXPECT_EQ(plain.prefix, LogStyle::NORMAL->prefix);
  EXPECT_EQ(plain.color, "FFFFFF");
  EXPECT_EQ(plain.size, 12);
  EXPECT_EQ(LogStyle::WARNING->prefix, "[WARNING] ");
  EXPECT_EQ(LogStyle::ERROR->color, "FF8888");
  EXPECT_EQ(LogStyle::ERROR->errorSound, "brindlekit/sounds/beep");
  EXPECT_TRUE(LogStyle::WARNING->openConsole);
  EXPECT_EQ(LogStyle::NOTICE->color, "5CF878");
  EXPECT_EQ(LogStyle::CONSOLE->prefix, "> ");
  auto debugger = rt::make<DebuggerFrontEnd>();
  EXPECT_EQ(debugger->get_precision(), 3);
  debugger->set_visible(true);
  EXPECT_TRUE(debugger->visible);
  // The overlay is inert: adding a button makes none and gives null.
  EXPECT_EQ(debugger->addButton(), nullptr);
}

TEST(LogFrontEndTest, RegistryMakesTheFiveFrontEndsOnceAndKeepsThem) {
  BkG::initStatics();
  // Stops here if one of the five is missing, since the checks below follow these pointers.
  ASSERT_TRUE(BkG::console && BkG::log && BkG::bitmapLog && BkG::watch && BkG::debugger);
  // These references keep the first objects alive across the shutdown. Without them a new object
  // could be placed at a freed address, and the pointer comparison would pass by chance.
  const rt::Ref<LogFrontEnd> log = BkG::log;
  const rt::Ref<DebuggerFrontEnd> debugger = BkG::debugger;
  BkG::shutdown();
  BkG::initStatics();
  EXPECT_EQ(BkG::log.get(), log.get());
  EXPECT_EQ(BkG::debugger.get(), debugger.get());
  EXPECT_TRUE(BkG::console->autoPause);
  EXPECT_TRUE(BkG::console->stepAfterCommand);
  // The list is compared as a whole, so the order of the key codes counts too.
  EXPECT_EQ(BkG::debugger->toggleKeys, (std::vector<int32_t>{113, 192, 220}));
  EXPECT_FALSE(BkG::log->redirectTraces);
  BkG::shutdown();
}

// Every field reads and writes by name, property writes run the setters, and
// every operation of the inert overlay can be called and gives null.
TEST(LogFrontEndTest, FrontEndsByName) {
  BkG::initStatics();
  // The boxed class stands for the registry, so its statics can be read as properties by name.
  const rt::Dynamic registry(rt::ClassRegistry::instance().classOf<BkG>());
  const rt::Dynamic debugger = rt::Reflect::getProperty(registry, "debugger");
  // Reflection must give the registry's own object, not a copy; otherwise the writes below would
  // not show up in BkG::debugger.
  ASSERT_EQ(debugger.asInstance().get(), BkG::debugger.get());
  EXPECT_EQ(rt::Reflect::getProperty(debugger, "precision"), rt::Dynamic(3));
  rt::Reflect::setProperty(debugger, "precision", 0);
  // The property has no store of its own here: writing it by name has to reach the static in
  // BkDebugText.
  EXPECT_EQ(BkDebugText::precision, 0);
  // Puts the default back, because the static outlives this test and another one expects 3.
  rt::Reflect::setProperty(debugger, "precision", 3);
  rt::Reflect::setProperty(debugger, "visible", true);
  EXPECT_TRUE(BkG::debugger->visible);
  EXPECT_TRUE(rt::Reflect::callMethod(debugger, "addButton", {}).isNull());
  EXPECT_TRUE(rt::Reflect::callMethod(debugger, "track", {}).isNull());
  // Called as a method, the setter returns the value it was given.
  EXPECT_EQ(rt::Reflect::callMethod(debugger, "set_drawDebug", std::vector<rt::Dynamic>{rt::Dynamic(true)}),
            rt::Dynamic(true));
  EXPECT_TRUE(BkG::debugger->drawDebug);

  const rt::Dynamic console = rt::Reflect::getProperty(registry, "console");
  rt::Reflect::setField(console, "autoPause", false);
  EXPECT_FALSE(BkG::console->autoPause);
  // The front ends survive a shutdown, so the flag is restored for the test that expects it to be
  // true.
  BkG::console->autoPause = true;
  for (const char* name : {"registerFunction", "registerObject", "registerClass", "registerEnum"}) {
    EXPECT_TRUE(rt::Reflect::callMethod(console, name, {}).isNull()) << name;
  }
  const rt::Dynamic watch = rt::Reflect::getProperty(registry, "watch");
  for (const char* name : {"add", "remove", "addQuick", "removeQuick", "addExpression", "removeExpression",
                           "addMouse", "removeMouse"}) {
    EXPECT_TRUE(rt::Reflect::callMethod(watch, name, {}).isNull()) << name;
  }
  const rt::Dynamic bitmapLog = rt::Reflect::getProperty(registry, "bitmapLog");
  for (const char* name : {"add", "clearAt", "clear", "viewCache"}) {
    EXPECT_TRUE(rt::Reflect::callMethod(bitmapLog, name, {}).isNull()) << name;
  }

  // Redirecting traces by name silences them; turning it off restores them.
  std::vector<std::string> seen;
  const rt::Dynamic log = rt::Reflect::getProperty(registry, "log");
  // Saved because the log front end is kept across shutdowns and would otherwise hold on to a
  // function that refers to this test's local list.
  const rt::TraceFunction before = BkG::log->_standardTraceFunction;
  // The recorder is put in the place of the remembered function, so turning redirection off is
  // what installs it.
  BkG::log->_standardTraceFunction = [&](std::string_view, int, std::string_view m) { seen.emplace_back(m); };
  rt::Reflect::setProperty(log, "redirectTraces", true);
  EXPECT_TRUE(BkG::log->redirectTraces);
  rt::trace("here", 1, "hidden");
  EXPECT_TRUE(rt::Reflect::callMethod(log, "warn", std::vector<rt::Dynamic>{rt::Dynamic(std::string("x"))}).isNull());
  // Redirection was turned on by a property write and is turned off by a method call, so both
  // routes must run the setter.
  rt::Reflect::callMethod(log, "set_redirectTraces", std::vector<rt::Dynamic>{rt::Dynamic(false)});
  rt::trace("here", 2, "shown");
  EXPECT_EQ(seen, (std::vector<std::string>{"shown"}));
  // Two places now hold the recorder: the front end's field and the active trace function. Both
  // are reset before the list it refers to goes away.
  BkG::log->_standardTraceFunction = before;
  rt::setTraceFunction(nullptr);
  BkG::shutdown();
}

}  // namespace
}  // namespace brindlekit
