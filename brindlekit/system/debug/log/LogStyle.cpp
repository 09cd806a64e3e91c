/*
 * Builds the style records for logged lines: the constructor moves its arguments into the fields,
 * and the five shared presets are filled during static initialisation, so a static initialiser in
 * another source file may run before they are set.
 */
#include "brindlekit/system/debug/log/LogStyle.h"

#include <utility>

namespace brindlekit {

namespace {
constexpr const char* kBeep = "brindlekit/sounds/beep";
}

LogStyle::LogStyle(std::string prefix, std::string color, int32_t size, bool bold, bool italic, bool underlined,
                   std::optional<std::string> errorSound, bool openConsole, std::function<void()> callbackFunction)
    : prefix(std::move(prefix)),
      color(std::move(color)),
      size(size),
      bold(bold),
      italic(italic),
      underlined(underlined),
      errorSound(std::move(errorSound)),
      openConsole(openConsole),
      callbackFunction(std::move(callbackFunction)) {}

// Plain data with no dependency on other statics, so made with the program.
rt::Ref<LogStyle> LogStyle::NORMAL = rt::make<LogStyle>();
// The three false values are bold, italic and underlined; the beep and the open console follow.
rt::Ref<LogStyle> LogStyle::WARNING = rt::make<LogStyle>("[WARNING] ", "D9F85C", 12, false, false, false, kBeep, true);
rt::Ref<LogStyle> LogStyle::ERROR = rt::make<LogStyle>("[ERROR] ", "FF8888", 12, false, false, false, kBeep, true);
// The arguments left out fall back to size 12, no emphasis, no sound and no console.
rt::Ref<LogStyle> LogStyle::NOTICE = rt::make<LogStyle>("[NOTICE] ", "5CF878");
rt::Ref<LogStyle> LogStyle::CONSOLE = rt::make<LogStyle>("> ", "5A96FA");

}  // namespace brindlekit
