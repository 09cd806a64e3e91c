#pragma once
// How a logged line would look in the debugger's log: prefix, colour (six hex
// digits RRGGBB), size, emphasis, an optional sound, whether the console
// opens, and a callback. The debugger is inert, so these are data only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace brindlekit {

struct LogStyle {
  std::string prefix;
  std::string color = "FFFFFF";
  int32_t size = 12;
  bool bold = false;
  bool italic = false;
  bool underlined = false;
  std::optional<std::string> errorSound;
  bool openConsole = false;
  std::function<void()> callbackFunction;

  static const LogStyle NORMAL;
  static const LogStyle WARNING;
  static const LogStyle ERROR;
  static const LogStyle NOTICE;
  static const LogStyle CONSOLE;
};

}  // namespace brindlekit
