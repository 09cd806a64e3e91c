#pragma once
// How the game answers SIGTERM and SIGINT (a desktop logging out, Ctrl+C in
// a terminal, a process manager).
//
// The first signal asks the event loop to quit as a window close would, so
// the game ends by its normal path. If the game cannot get there (its main
// thread stuck in a long loop) the process ends by itself after a grace
// period, and a second signal ends it at once: saves are written atomically,
// so at worst changes not yet saved are lost, never a file.
#include <csignal>

namespace host {

class ExitSignals {
 public:
  static constexpr unsigned kGraceSeconds = 5;

  // Installs the handlers for SIGTERM and SIGINT (before the platform
  // layer starts, which then leaves them in place).
  static void install(unsigned graceSeconds = kGraceSeconds);
  // Whether a quit signal has arrived; the event loop polls it.
  static bool requested();
  // The signal that arrived, 0 when none.
  static int signalNumber();

 private:
  static void onQuitSignal(int signal);
  static void onGraceOver(int signal);
};

}  // namespace host
