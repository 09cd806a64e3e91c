/*
 * Spawns the stored command with the address appended, and reports only whether it started.
 */
#include "host/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace host {

namespace {

std::vector<std::string>& storedCommand() {
  static std::vector<std::string> command{"xdg-open"};
  return command;
}

}  // namespace

void UrlOpener::setCommand(std::vector<std::string> command) {
  storedCommand() = command.empty() ? std::vector<std::string>{"xdg-open"} : std::move(command);
}

const std::vector<std::string>& UrlOpener::command() { return storedCommand(); }

bool UrlOpener::open(const std::string& url) {
  // A copy, so the address never joins the stored command. `argv` points into these strings, so
  // `words` must not change before the spawn.
  std::vector<std::string> words = storedCommand();
  words.push_back(url);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  // The process id is captured by value because this function returns before the child ends.
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return true;
}

}  // namespace host
