/*
 * Settles whether a run ends at its arguments or goes on to the game. handle stores the arguments,
 * then tests in a fixed order: unknown option, help, version, window options. The first that
 * applies decides the exit code. Refusals go to stderr with the usage, answers to stdout.
 */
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

std::string withoutDashes(const std::string& arg) {
  const size_t name = arg.find_first_not_of('-');
  return name == std::string::npos ? std::string() : arg.substr(name);
}

// The option an argument meant when only its dashes are wrong: "--verbose"
// for "-verbose", "-version" for "--version"; empty when none.
std::string meantOption(const std::string& arg) {
  for (const char* option : {"-verbose", "--version", "--help"}) {
    // Both sides lose their leading dashes before the comparison. An exact match is passed over,
    // since it would suggest what was already typed.
    if (arg != option && withoutDashes(arg) == withoutDashes(option)) return option;
  }
  return {};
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
  // parseArguments below receives no argument list, so the arguments have to be stored before it
  // runs.
  host::System::setArguments(args);
  if (auto unknown = host::System::unknownOption(args)) {
    std::string sentence = "Unknown option \"" + *unknown + "\".";
    if (const std::string meant = meantOption(*unknown); !meant.empty()) {
      sentence += " The option is \"" + meant + "\".";
    }
    return refuse(program, sentence);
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
    // A throwaway target: the parsed values are dropped, and only an error thrown on the way
    // matters.
    host::WindowAttributes checked;
    host::System::parseArguments(checked);
  } catch (const rt::Error& error) {
    return refuse(program, error.message());
  }
  print(stdout, titleLine() + "\n");
  return std::nullopt;
}

}  // namespace beatwick
