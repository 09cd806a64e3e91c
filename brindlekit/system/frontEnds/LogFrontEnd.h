#pragma once
// The log's front door. The debugger's log window is not part of this build,
// so adding lines does nothing; what works is the choice of where traces go:
// redirected, every diagnostic line goes into the log (and so nowhere);
// redirection off puts back the trace function in force when the log was made.
#include <string>

#include "brindlekit/system/debug/log/LogStyle.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/TraceFunction.h"

namespace brindlekit {

class LogFrontEnd : public rt::Object {
 public:
  bool redirectTraces = false;
  rt::TraceFunction _standardTraceFunction = rt::traceFunction();

  void add(const rt::Dynamic&) {}
  void warn(const rt::Dynamic&) {}
  void error(const rt::Dynamic&) {}
  void notice(const rt::Dynamic&) {}
  void advanced(const rt::Dynamic&, const LogStyle* = nullptr, bool = false) {}
  void clear() {}
  bool set_redirectTraces(bool value);
  // Where redirected traces go: the line in the NORMAL style, to a log that
  // shows nothing.
  void processTraceData(std::string_view file, int line, std::string_view message);
};

}  // namespace brindlekit
