// Starts the real game executable on a display of its own, lets it run its
// frame loop, reads a pixel of its window and asks it to quit the way a
// desktop does.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PrivateDisplay.h"
#include "tests/runtime/TestFolders.h"

extern char** environ;

namespace {

std::filesystem::path buildDir() { return testsupport::buildTree(); }

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The colour of one screen pixel as ImageMagick prints it ("#RRGGBB"), or "" when it can't be read.
std::string screenPixel(const std::string& display, int x, int y) {
  const std::string command =
      "DISPLAY=" + display + " import -silent -window root -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) + " -depth 8 txt:- 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  const auto hash = out.find('#', out.find('\n') + 1);
  return hash == std::string::npos ? "" : out.substr(hash, 7);
}

// The test's environment, except that the game is not leak-checked at exit:
// the GL driver unloads its modules before the check runs, so their
// process-long allocations can no longer be told apart from ours. The unit
// suites leak-check the engine itself.
std::vector<std::string> childEnvironment(const std::string& display) {
  std::vector<std::string> env = {"DISPLAY=" + display};
  std::string asan = "ASAN_OPTIONS=detect_leaks=0";
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) == 0) continue;
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
      asan = entry + ":detect_leaks=0";
    } else {
      env.push_back(entry);
    }
  }
  env.push_back(asan);
  return env;
}

}  // namespace

TEST(GameStart, OpensItsWindowDrawsTheFirstScreenAndQuitsCleanly) {
  beatwick::test::PrivateDisplay own;
  const char* shared = std::getenv("DISPLAY");
  const std::string display = !own.name().empty() ? own.name() : shared ? shared : "";
  if (display.empty()) GTEST_SKIP() << "no display server";
  const auto executable = buildDir() / "bin" / "beatwick";
  ASSERT_TRUE(std::filesystem::exists(executable)) << executable;
  const auto output = std::filesystem::temp_directory_path() / ("beatwick-start-" + std::to_string(getpid()) + ".txt");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The game finds its asset pack beside the executable, as it is run.
  posix_spawn_file_actions_addchdir_np(&actions, executable.parent_path().c_str());
  std::vector<std::string> args = {executable.string(), "--window-x=0", "--window-y=0"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = childEnvironment(display);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);

  // The engine's logo sits in the middle of the first screen; wait until it
  // shows. Until the first frame is swapped the new window is plain white.
  std::string centre;
  for (int attempt = 0; attempt < 100 && (centre.empty() || centre == "#000000" || centre == "#FFFFFF"); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    centre = screenPixel(display, 640, 360);
  }
  const std::string corner = screenPixel(display, 5, 5);

  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  const std::string printed = readFile(output);
  std::filesystem::remove(output);

  ASSERT_TRUE(WIFEXITED(status)) << "the game did not exit by itself after the quit request";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(printed.rfind("Beatwick 0.2.7.1 (build 192)\n", 0), 0u) << printed;
  if (std::filesystem::exists(executable.parent_path() / "manifest" / "default.json")) {
    // With the pack built, every library loads and the warm-up video is there.
    EXPECT_EQ(printed.find("Asset library not loaded"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Missing warm-up video"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("No font file found"), std::string::npos) << printed;
  }
  if (centre.empty()) GTEST_SKIP() << "the screen could not be read";
  EXPECT_NE(centre, "#000000") << "the logo was not drawn at the centre";
  EXPECT_EQ(corner, "#000000") << "the first screen's background is black";
}
