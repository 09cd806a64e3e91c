// Trace redirection through the log front end, and the log style presets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/system/frontEnds/DebuggerFrontEnd.h"
#include "brindlekit/system/frontEnds/LogFrontEnd.h"
#include "runtime/Trace.h"

namespace brindlekit {
namespace {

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
  rt::setTraceFunction(nullptr);
}

TEST(LogFrontEndTest, PresetsAndDebuggerFlags) {
  const LogStyle plain;
  EXPECT_EQ(plain.prefix, LogStyle::NORMAL.prefix);
  EXPECT_EQ(plain.color, "FFFFFF");
  EXPECT_EQ(plain.size, 12);
  EXPECT_EQ(LogStyle::WARNING.prefix, "[WARNING] ");
  EXPECT_EQ(LogStyle::ERROR.color, "FF8888");
  EXPECT_EQ(LogStyle::ERROR.errorSound, "brindlekit/sounds/beep");
  EXPECT_TRUE(LogStyle::WARNING.openConsole);
  EXPECT_EQ(LogStyle::NOTICE.color, "5CF878");
  EXPECT_EQ(LogStyle::CONSOLE.prefix, "> ");
  auto debugger = rt::make<DebuggerFrontEnd>();
  EXPECT_EQ(debugger->get_precision(), 3);
  debugger->set_visible(true);
  EXPECT_TRUE(debugger->visible);
  EXPECT_EQ(debugger->addButton(), nullptr);
}

}  // namespace
}  // namespace brindlekit
