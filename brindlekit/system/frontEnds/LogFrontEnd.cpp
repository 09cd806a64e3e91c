/*
 * Switches the runtime's trace output between this log and the stored printer.
 */
#include "brindlekit/system/frontEnds/LogFrontEnd.h"

namespace brindlekit {

bool LogFrontEnd::set_redirectTraces(bool value) {
  if (value) {
    // The function holds a bare `this`: the log must stay alive while redirection is on.
    rt::setTraceFunction(
        [this](std::string_view file, int line, std::string_view message) { processTraceData(file, line, message); });
  } else {
    rt::setTraceFunction(_standardTraceFunction);
  }
  redirectTraces = value;
  return value;
}

void LogFrontEnd::processTraceData(std::string_view, int, std::string_view message) {
  advanced(rt::Dynamic(std::string(message)), LogStyle::NORMAL.get());
}

}  // namespace brindlekit
