/*
 * Asks for a save path by running a desktop dialog program and reading what it prints. findHelper
 * looks for a program on PATH, and choose spawns it with its output on a pipe, reads until the
 * pipe closes or stop is set, then reaps the child. The exit status and the text together decide
 * between chosen, cancelled and failed. choose blocks its calling thread until then.
 */
#include "host/CommandFileChooser.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace host {

namespace {

// Bounds how long a set stop flag goes unnoticed while the helper prints nothing.
constexpr int kPollMs = 100;

std::vector<std::string> argumentsFor(const std::string& helper, const std::string& title,
                                      const std::string& suggestedName) {
  // "/usr/bin/kdialog" gives "kdialog"; without a slash, npos + 1 wraps to 0 and the whole string
  // is kept.
  const std::string name = helper.substr(helper.find_last_of('/') + 1);
  if (name == "kdialog") return {helper, "--title", title, "--getsavefilename", suggestedName};
  return {helper, "--file-selection", "--save", "--confirm-overwrite", "--title=" + title, "--filename=" + suggestedName};
}

// On success the caller owns output and must close it and wait for child.
bool spawnWithOutput(const std::vector<std::string>& arguments, pid_t& child, int& output) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const int failed = posix_spawn(&child, arguments[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go, or the pipe would never report its end after the helper
  // exits.
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    // posix_spawn returns its error instead of setting errno; it is stored after close, which may
    // change errno, for the message in choose.
    errno = failed;
    return false;
  }
  output = pipeEnds[0];
  return true;
}

// Reads the helper's output until it closes; false when `stop` came first.
bool readUntilClosed(int output, std::string& text, const std::atomic<bool>& stop) {
  char buffer[512];
  while (!stop.load()) {
    pollfd ready{output, POLLIN, 0};
    // A timeout or an interrupted poll goes round again to test stop.
    if (poll(&ready, 1, kPollMs) <= 0) continue;
    const ssize_t got = read(output, buffer, sizeof buffer);
    if (got == 0) return true;
    // Any other read error counts as the end, leaving the exit status to decide.
    if (got < 0 && errno != EINTR) return true;
    if (got > 0) text.append(buffer, static_cast<size_t>(got));
  }
  return false;
}

}  // namespace

std::string CommandFileChooser::findHelper() {
  const char* path = std::getenv("PATH");
  if (!path) return "";
  // Every PATH folder is searched for zenity before kdialog is tried at all.
  for (const char* helper : {"zenity", "kdialog"}) {
    std::string folders = path;
    size_t start = 0;
    while (start <= folders.size()) {
      size_t end = folders.find(':', start);
      if (end == std::string::npos) end = folders.size();
      const std::string folder = folders.substr(start, end - start);
      if (!folder.empty()) {
        const std::string candidate = folder + "/" + helper;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
      }
      start = end + 1;
    }
  }
  return "";
}

FileChooserAnswer CommandFileChooser::choose(const std::string& helper, const std::string& title,
                                             const std::string& suggestedName, const std::atomic<bool>& stop) {
  pid_t child = 0;
  int output = -1;
  if (!spawnWithOutput(argumentsFor(helper, title, suggestedName), child, output)) {
    return FileChooserAnswer::failed(helper + " could not be started: " + std::strerror(errno));
  }
  std::string text;
  const bool ended = readUntilClosed(output, text, stop);
  close(output);
  // A stopped helper is still waited for below, so that no zombie process remains.
  if (!ended) kill(child, SIGTERM);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!ended) return FileChooserAnswer::cancelled();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!WIFEXITED(status)) return FileChooserAnswer::failed(helper + " ended abnormally");
  if (WEXITSTATUS(status) == 1 || (WEXITSTATUS(status) == 0 && text.empty())) return FileChooserAnswer::cancelled();
  if (WEXITSTATUS(status) != 0) {
    return FileChooserAnswer::failed(helper + " failed with exit code " + std::to_string(WEXITSTATUS(status)));
  }
  // The text is not empty here, as exit code 0 without text was already answered as cancelled.
  if (text[0] != '/') return FileChooserAnswer::failed(helper + " chose no absolute path (\"" + text + "\")");
  return FileChooserAnswer::chosen(text);
}

}  // namespace host
