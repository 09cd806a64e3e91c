/*
 * Routes diagnostic lines through a single process-wide function, which starts as the standard
 * printer and can be swapped at run time.
 */
#include "runtime/Trace.h"

#include <cstdio>

#include "runtime/TraceFunction.h"

namespace rt {

namespace {
void writeLine(std::string_view file, int line, std::string_view message) {
  // Views need not end in NUL, so the "%.*s" precision bounds how much printf reads.
  std::printf("%.*s:%d: %.*s\n", static_cast<int>(file.size()), file.data(), line,
              static_cast<int>(message.size()), message.data());
  std::fflush(stdout);
}

TraceFunction& current() {
  // Built on first use, so tracing already works during static initialisation elsewhere.
  static TraceFunction function = standardTraceFunction();
  return function;
}
}  // namespace

const TraceFunction& standardTraceFunction() {
  static const TraceFunction standard = writeLine;
  return standard;
}

const TraceFunction& traceFunction() { return current(); }

void setTraceFunction(TraceFunction function) { current() = function ? std::move(function) : standardTraceFunction(); }

void trace(std::string_view file, int line, std::string_view message) {
  const TraceFunction& function = current();
  if (function) function(file, line, message);
}

}  // namespace rt
