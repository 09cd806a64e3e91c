#pragma once
// What the program does with its arguments before anything opens: it
// answers "--help" and "--version", and refuses an option it does not know
// or a window option it cannot apply, naming it (and the option it meant,
// when only its dashes are wrong), with the usage.
#include <optional>
#include <string>
#include <vector>

namespace beatwick {

class CommandLine {
 public:
  CommandLine() = delete;

  // The exit code of a command line the program cannot follow.
  static constexpr int kUsageError = 2;

  // The title line printed first: "Beatwick <version> (build <build>)".
  static std::string titleLine();

  // Remembers the arguments for the platform; prints the title line when
  // the game starts and with the usage or version.
  // Returns the exit code when the run ends here (help, version, refused
  // arguments), nothing when the game should start.
  static std::optional<int> handle(const std::string& program, const std::vector<std::string>& args);
};

}  // namespace beatwick
