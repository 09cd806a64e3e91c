#pragma once
// A virtual X display of the test's own, for tests that read the screen: on
// the shared test display another test's window may sit where they look.
// The server picks a free display number itself (-displayfd), so tests that
// start one at the same time cannot collide. Empty when no server can be
// started; the server is stopped with the object.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace beatwick::test {

class PrivateDisplay {
 public:
  PrivateDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"Xvfb",   "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1280x720x24", "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const bool started = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (started) name_ = readDisplayNumber(fds[0]);
    close(fds[0]);
    if (started && name_.empty()) stop();
  }
  ~PrivateDisplay() { stop(); }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  // ":<number>", or empty when no server runs.
  const std::string& name() const { return name_; }

 private:
  // The server writes its number once it accepts connections; the pipe
  // closes without one when it fails to start.
  static std::string readDisplayNumber(int fd) {
    std::string digits;
    char c = 0;
    ssize_t got = 0;
    while ((got = read(fd, &c, 1)) == 1 || (got < 0 && errno == EINTR)) {
      if (got != 1) continue;
      if (c == '\n') break;
      digits += c;
    }
    return digits.empty() ? "" : ":" + digits;
  }

  void stop() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    int status = 0;
    while (waitpid(server_, &status, 0) < 0 && errno == EINTR) {
    }
    server_ = 0;
    name_.clear();
  }

  pid_t server_ = 0;
  std::string name_;
};

}  // namespace beatwick::test
