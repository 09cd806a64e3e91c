#pragma once
// The one replaceable function every diagnostic line goes through. The
// standard one writes "file:line: message" on standard output.
#include <functional>
#include <string_view>

namespace rt {

using TraceFunction = std::function<void(std::string_view file, int line, std::string_view message)>;

// The function in force now.
const TraceFunction& traceFunction();
// Installs a function; null puts the standard one back.
void setTraceFunction(TraceFunction function);
const TraceFunction& standardTraceFunction();

}  // namespace rt
