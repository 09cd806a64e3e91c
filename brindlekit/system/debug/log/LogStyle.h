#pragma once
// How a logged line would look in the debugger's log: prefix, colour (six hex
// digits RRGGBB), size, emphasis, an optional sound, whether the console
// opens, and a callback. The debugger is inert, so these are data only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/Object.h"

namespace brindlekit {

class LogStyle : public rt::Object {
 public:
  std::string prefix;
  std::string color;
  int32_t size;
  bool bold;
  bool italic;
  bool underlined;
  std::optional<std::string> errorSound;
  bool openConsole;
  std::function<void()> callbackFunction;

  explicit LogStyle(std::string prefix = "", std::string color = "FFFFFF", int32_t size = 12, bool bold = false,
                    bool italic = false, bool underlined = false, std::optional<std::string> errorSound = std::nullopt,
                    bool openConsole = false, std::function<void()> callbackFunction = nullptr);

  // Access by name: the nine fields, creation with their values and the
  // presets. Idempotent.
  static void registerClass();

  // The five presets, made once with the class and never changed by the
  // engine (a write by name may replace them).
  static rt::Ref<LogStyle> NORMAL;
  static rt::Ref<LogStyle> WARNING;
  static rt::Ref<LogStyle> ERROR;
  static rt::Ref<LogStyle> NOTICE;
  static rt::Ref<LogStyle> CONSOLE;
};

}  // namespace brindlekit
