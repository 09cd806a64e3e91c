#pragma once
// Starts the desktop's URL opener for an address. The program and its
// arguments form an argument vector with the address as its own last entry:
// no shell reads it, so nothing in an address can become a command. The
// child is reaped on a thread of its own, so the caller never waits for it.
#include <string>
#include <vector>

namespace host {

class UrlOpener {
 public:
  // The program (looked up on PATH) and leading arguments; "xdg-open" by
  // default. Tests put a stand-in here.
  static void setCommand(std::vector<std::string> command);
  static const std::vector<std::string>& command();
  // False when the opener could not be started.
  static bool open(const std::string& url);
};

}  // namespace host
