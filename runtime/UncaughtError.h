#pragma once
// The last handler for errors nobody caught: it prints where the error was
// raised and its message on standard error ("%s:%d: %s"; an rt::UserError
// only its sentence), shows it in a
// message box titled "Error" when the platform layer has installed one (it
// does once a window exists), and gives the exit code 1.
//
//   int main(int argc, char** argv) {
//     rt::UncaughtError::installTerminateHandler();
//     return rt::UncaughtError::run([&] { runGame(argc, argv); });
//   }
#include <exception>
#include <string>

namespace rt {

class UncaughtError {
 public:
  using MessageBox = void (*)(const std::string& title, const std::string& message);

  static constexpr int kExitCode = 1;

  // Installed by the platform layer; null removes it (stderr only).
  static void setMessageBox(MessageBox box) noexcept;

  // "<file>:<line>: <message>" for an rt::Error, the message alone for an
  // rt::UserError or any other exception.
  static std::string describe(const std::exception& error);
  static std::string describe(std::exception_ptr error);

  // Prints, shows the box, and returns kExitCode.
  static int report(std::exception_ptr error) noexcept;

  // Runs the body; 0 when it returns, report(...) when anything escapes it.
  template <class Body>
  static int run(Body&& body) noexcept {
    try {
      body();
      return 0;
    } catch (...) {
      return report(std::current_exception());
    }
  }

  // Makes std::terminate (an exception escaping a noexcept function or a
  // thread) report the active exception before exiting with kExitCode.
  static void installTerminateHandler() noexcept;
};

}  // namespace rt
