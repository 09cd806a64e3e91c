#include "brindlekit/system/debug/log/LogStyle.h"

namespace brindlekit {

namespace {
constexpr const char* kBeep = "brindlekit/sounds/beep";
}

const LogStyle LogStyle::NORMAL{};
const LogStyle LogStyle::WARNING{"[WARNING] ", "D9F85C", 12, false, false, false, kBeep, true, nullptr};
const LogStyle LogStyle::ERROR{"[ERROR] ", "FF8888", 12, false, false, false, kBeep, true, nullptr};
const LogStyle LogStyle::NOTICE{"[NOTICE] ", "5CF878", 12, false, false, false, std::nullopt, false, nullptr};
const LogStyle LogStyle::CONSOLE{"> ", "5A96FA", 12, false, false, false, std::nullopt, false, nullptr};

}  // namespace brindlekit
