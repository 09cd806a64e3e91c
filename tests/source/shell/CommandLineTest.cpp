// The game executable's answers on the command line: its options, a display
// it cannot open and window options it refuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path executable() {
  const char* dir = std::getenv("BEATWICK_BUILD_DIR");
  return (dir ? std::filesystem::path(dir) : std::filesystem::current_path()) / "bin" / "beatwick";
}

struct GameRun {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

// Runs the game with the arguments (already quoted for the shell) under the
// given environment prefix, with a time limit so a game that runs on
// unseen fails the test instead of hanging it.
GameRun runGame(const std::string& environment, const std::string& arguments) {
  const std::string command = "env " + environment + " ASAN_OPTIONS=detect_leaks=0 timeout 20 " +
                              executable().string() + " " + arguments + " 2>&1";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(executable())) GTEST_SKIP() << "the game is not built: " << executable();
  }
};

TEST_F(CommandLine, HelpPrintsTheOptionsAndExitsWithoutOpeningAWindow) {
  const GameRun run = runGame("-u DISPLAY -u WAYLAND_DISPLAY", "--help");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const char* expected : {"--help", "--window-", "width", "frameRate"}) {
    EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
  }
}

TEST_F(CommandLine, WithoutADisplayItSaysSoAndFails) {
  const GameRun run = runGame("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=", "");
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_NE(run.exitCode, 124) << "the game ran on without a display";
  EXPECT_NE(run.output.find("No display"), std::string::npos) << run.output;
}

TEST_F(CommandLine, ARefusedWindowOptionIsAnErrorNamingIt) {
  const struct {
    const char* argument;
    const char* named;
  } cases[] = {{"--window-width=-640", "--window-width"}, {"--window-frameRate=0.0001", "--window-frameRate"}};
  for (const auto& c : cases) {
    const GameRun run = runGame("-u DISPLAY -u WAYLAND_DISPLAY", c.argument);
    EXPECT_EQ(run.exitCode, 1) << c.argument << "\n" << run.output;
    EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
  }
}

}  // namespace
