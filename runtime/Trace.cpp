#include "runtime/Trace.h"

#include <cstdio>

namespace rt {

void trace(std::string_view file, int line, std::string_view message) {
  std::printf("%.*s:%d: %.*s\n", static_cast<int>(file.size()), file.data(), line,
              static_cast<int>(message.size()), message.data());
  std::fflush(stdout);
}

}  // namespace rt
