#pragma once
// Collects the diagnostic lines written while it lives, then puts the
// standard trace function back.
#include <string>
#include <vector>

#include "runtime/TraceFunction.h"

namespace brindlekit::test {

class TraceLines {
 public:
  TraceLines() {
    rt::setTraceFunction([this](std::string_view, int, std::string_view line) { lines.emplace_back(line); });
  }
  ~TraceLines() { rt::setTraceFunction(nullptr); }
  TraceLines(const TraceLines&) = delete;
  TraceLines& operator=(const TraceLines&) = delete;
  std::vector<std::string> lines;
};

}  // namespace brindlekit::test
