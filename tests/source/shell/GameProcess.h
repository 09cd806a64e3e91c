#pragma once
// Runs the real game executable as a separate process, the way a player
// starts it: its arguments, changes to its environment, the folder it is
// started from; then what it printed (standard output and error together)
// and how it ended.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/runtime/TestFolders.h"

extern char** environ;

namespace beatwick::test {

inline std::filesystem::path builtExecutable() {
  return testsupport::buildTree() / "bin" / "beatwick";
}

struct GameLaunch {
  std::vector<std::string> args;
  // Variables to set, or to remove (no value).
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
  std::filesystem::path folder = "/";
  std::filesystem::path executable = builtExecutable();
  // When set, the game is asked to quit (SIGTERM, as a desktop does) once
  // it has printed this; otherwise the run ends by itself.
  std::string quitOnceItPrinted;
};

struct GameRun {
  int exitCode = -1;  // -1: killed or did not end
  std::string output;
};

inline std::string readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The test's environment with the launch's changes. The game is not
// leak-checked at exit: the GL driver unloads its modules before the check
// runs, so their process-long allocations can no longer be told apart from
// ours (the unit suites leak-check the game's code).
inline std::vector<std::string> launchEnvironment(const GameLaunch& launch) {
  std::vector<std::string> env;
  auto changed = [&](const std::string& entry) {
    for (const auto& [name, value] : launch.env) {
      if (entry.rfind(name + "=", 0) == 0) return true;
    }
    return entry.rfind("ASAN_OPTIONS=", 0) == 0;
  };
  std::string asan = "ASAN_OPTIONS=detect_leaks=0";
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0) asan = entry + ":detect_leaks=0";
    if (!changed(entry)) env.push_back(entry);
  }
  env.push_back(asan);
  for (const auto& [name, value] : launch.env) {
    if (value) env.push_back(name + "=" + *value);
  }
  return env;
}

inline int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Waits for the game to end, asking it to quit once it printed the marker.
// The limit only keeps a game that never gets there from hanging the suite.
inline int awaitGame(pid_t pid, const GameLaunch& launch, const std::filesystem::path& output) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  bool asked = false;
  int status = 0;
  while (std::chrono::steady_clock::now() < limit) {
    if (waitpid(pid, &status, WNOHANG) == pid) return exitCodeOf(status);
    if (!asked && !launch.quitOnceItPrinted.empty() &&
        readWhole(output).find(launch.quitOnceItPrinted) != std::string::npos) {
      kill(pid, SIGTERM);
      asked = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

inline GameRun runGame(const GameLaunch& launch) {
  const auto output =
      std::filesystem::temp_directory_path() / ("beatwick-run-" + std::to_string(getpid()) + ".txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str());
  std::vector<std::string> args = {launch.executable.string()};
  args.insert(args.end(), launch.args.begin(), launch.args.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = launchEnvironment(launch);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  GameRun run;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, launch.executable.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned == 0) run.exitCode = awaitGame(pid, launch, output);
  run.output = readWhole(output);
  std::filesystem::remove(output);
  return run;
}

// How many times `text` occurs in `in`.
inline size_t occurrences(const std::string& in, const std::string& text) {
  size_t count = 0;
  for (size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + text.size())) ++count;
  return count;
}

}  // namespace beatwick::test
