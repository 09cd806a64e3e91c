#pragma once
// Process-wide services: the command line, exit and the fatal-error box.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/WindowAttributes.h"

namespace host {

class System {
 public:
  // Remembers the process arguments (without the program name).
  static void setArguments(int argc, char** argv);
  static void setArguments(std::vector<std::string> args);
  static const std::vector<std::string>& arguments();

  // Applies every "--window-<attribute>=<value>" argument to `attributes` by
  // attribute name (window attributes first, then context attributes).
  // An unknown name, a value that does not parse or lies outside the
  // attribute's range, or a missing "=value" throws rt::Error naming the
  // option, and changes nothing; other arguments are ignored.
  // "-verbose" switches on verbose diagnostics.
  static void parseArguments(WindowAttributes& attributes);
  static void parseArguments(WindowAttributes& attributes, const std::vector<std::string>& args);
  // Whether the arguments ask for the usage text ("--help", "-h").
  static bool wantsHelp(const std::vector<std::string>& args);
  // Whether the arguments ask for the program's version ("--version").
  static bool wantsVersion(const std::vector<std::string>& args);
  // The first argument that is none of the options usage() lists (a
  // "--window-" option counts as known here; its name and value are
  // checked by parseArguments), or nothing when all are known.
  static std::optional<std::string> unknownOption(const std::vector<std::string>& args);
  // The options the program accepts, for --help.
  static std::string usage(const std::string& program);
  // Whether "-verbose" was given: the platform then reports the video
  // driver, the OpenGL context and each library it loads.
  static bool verbose();

  // Raises the exit event on the current application with `code`; unless a
  // listener cancels it, ends the process with that code.
  static void exit(int code);
  // Replaces what ends the process (tests keep their process alive).
  static void setTerminator(std::function<void(int code)> terminator);

  // Shows an error that ends the program in a message box titled "Error"
  // when a window is open. The uncaught-error handler has already printed it
  // on standard error, so it is not printed a second time.
  static void showFatalError(const std::string& message);

  // Opens the address in the system's web browser; the address is handed
  // over as one argument, never through a shell. False when it could not be
  // handed over.
  static bool openURL(const std::string& url);
};

}  // namespace host
