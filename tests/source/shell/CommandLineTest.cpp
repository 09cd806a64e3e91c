// The game executable's answers on the command line, as a newcomer meets
// them: each row is one command line run against the real program, with its
// exit code and what it must print (each exactly once) or must not print.
// No row needs a display: the game must answer before opening a window, or
// say which display it could not open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/TempDir.h"
#include "tests/source/shell/GameProcess.h"

namespace beatwick::test {
namespace {

struct CommandLineCase {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  std::vector<std::string> printedOnce;
  std::vector<std::string> notPrinted;
  // When set, the whole output.
  const char* exactly = nullptr;
  // When set, the DISPLAY the game is given (else none).
  const char* display = nullptr;
};

constexpr const char* kTitle = "Beatwick 0.2.7.1 (build 192)\n";
constexpr const char* kNoDisplay = "The game cannot open its window: no display was found";

const std::vector<CommandLineCase>& cases() {
  static const std::vector<CommandLineCase> table = {
      {"help", {"--help"}, 0, {kTitle, "Usage:", "--help", "--version", "-verbose", "--window-", "width", "frameRate",
                               "FPS Cap"}, {"Unknown option"}},
      {"help wins over a window option", {"--window-width=800", "-h"}, 0, {"Usage:"}, {}},
      {"version", {"--version"}, 0, {}, {}, kTitle},
      {"unknown option", {"--bogus"}, 2, {"Unknown option \"--bogus\".", "Usage:"}, {kTitle, kNoDisplay}},
      {"a typo of -verbose", {"-verbos"}, 2, {"Unknown option \"-verbos\".", "Usage:"}, {kTitle, "The option is"}},
      {"-verbose with two dashes", {"--verbose"}, 2, {"Unknown option \"--verbose\". The option is \"-verbose\".",
                                                       "Usage:"}, {kTitle}},
      {"--version with one dash", {"-version"}, 2, {"Unknown option \"-version\". The option is \"--version\"."},
       {kTitle}},
      {"a stray word after good options", {"-verbose", "--window-width=800", "extra"}, 2,
       {"Unknown option \"extra\".", "Usage:"}, {kTitle}},
      {"unknown even beside --help", {"--help", "--bogus"}, 2, {"Unknown option \"--bogus\"."}, {kTitle}},
      {"a refused width", {"--window-width=-640"}, 2, {"--window-width does not accept \"-640\"", "Usage:"}, {kTitle}},
      {"a refused frame rate", {"--window-frameRate=0.0001"}, 2, {"--window-frameRate", "Usage:"}, {kTitle}},
      {"a window option that does not exist", {"--window-colour=red"}, 2, {"--window-colour", "Usage:"}, {kTitle}},
      {"a window option without a value", {"--window-width"}, 2, {"--window-width needs a value", "Usage:"}, {kTitle}},
      // Accepted options get as far as the window; with no display the game
      // says so once, in a sentence, without a source position or prefix.
      {"no display", {}, 1, {kTitle, kNoDisplay}, {".cpp:", "Error:", "XDG_RUNTIME_DIR"}},
      {"no display, verbose", {"-verbose", "--window-frameRate=30"}, 1, {kTitle, kNoDisplay}, {".cpp:", "Error:"}},
      // A DISPLAY that names a server nobody answers on is named.
      {"an unreachable display", {}, 1,
       {kTitle, "The game cannot open its window: the X display \":1999\" (DISPLAY) could not be opened"},
       {kNoDisplay, ".cpp:"}, nullptr, ":1999"},
  };
  return table;
}

TEST(CommandLine, EachCommandLineGetsItsAnswerAndExitCode) {
  if (!std::filesystem::exists(builtExecutable())) GTEST_SKIP() << "the game is not built: " << builtExecutable();
  hosttest::TempDir data;
  for (const CommandLineCase& c : cases()) {
    SCOPED_TRACE(c.name);
    GameLaunch launch;
    launch.args = c.args;
    launch.env = {{"DISPLAY", c.display ? std::optional<std::string>(c.display) : std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt},
                  {"XDG_DATA_HOME", data.path().string()}};
    const GameRun run = runGame(launch);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    if (c.exactly) { EXPECT_EQ(run.output, c.exactly); }
    for (const std::string& text : c.printedOnce) EXPECT_EQ(occurrences(run.output, text), 1u) << text << "\n" << run.output;
    for (const std::string& text : c.notPrinted) EXPECT_EQ(occurrences(run.output, text), 0u) << text << "\n" << run.output;
  }
}

}  // namespace
}  // namespace beatwick::test
