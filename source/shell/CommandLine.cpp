#include "source/shell/CommandLine.h"

#include <cstdio>

#include "host/System.h"
#include "host/WindowAttributes.h"
#include "runtime/Error.h"
#include "source/shell/Version.h"

namespace beatwick {

namespace {

void print(std::FILE* stream, const std::string& text) {
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
}

int refuse(const std::string& program, const std::string& sentence) {
  print(stderr, sentence + "\n\n" + host::System::usage(program));
  return CommandLine::kUsageError;
}

}  // namespace

std::string CommandLine::titleLine() {
  return std::string(kGameTitle) + " " + kGameVersion + " (build " + kGameBuild + ")";
}

std::optional<int> CommandLine::handle(const std::string& program, const std::vector<std::string>& args) {
  host::System::setArguments(args);
  if (auto unknown = host::System::unknownOption(args)) {
    return refuse(program, "Unknown option \"" + *unknown + "\".");
  }
  if (host::System::wantsHelp(args)) {
    print(stdout, titleLine() + "\n" + host::System::usage(program));
    return 0;
  }
  if (host::System::wantsVersion(args)) {
    print(stdout, titleLine() + "\n");
    return 0;
  }
  // Refused window options are reported before anything opens.
  try {
    host::WindowAttributes checked;
    host::System::parseArguments(checked);
  } catch (const rt::Error& error) {
    return refuse(program, error.message());
  }
  print(stdout, titleLine() + "\n");
  return std::nullopt;
}

}  // namespace beatwick
