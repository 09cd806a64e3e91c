#pragma once
// Diagnostics: "%s:%d: %s" lines (source file, line, message) on standard output.
#include <string_view>

namespace rt {

void trace(std::string_view file, int line, std::string_view message);

}  // namespace rt

// Traces with the caller's own file and line.
#define RT_TRACE(message) ::rt::trace(__FILE__, __LINE__, (message))
