/*
 * Turns a quit signal into a number the event loop polls, and arms an alarm that ends the process
 * if the loop does not get there in time.
 */
#include "host/ExitSignals.h"

#include <unistd.h>

namespace host {

namespace {

volatile std::sig_atomic_t receivedSignal = 0;
unsigned graceSeconds = ExitSignals::kGraceSeconds;

void setHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void ExitSignals::install(unsigned grace) {
  // Stored before the handlers go in, since a signal may arrive at once and its handler reads it.
  graceSeconds = grace;
  setHandler(SIGTERM, &ExitSignals::onQuitSignal);
  setHandler(SIGINT, &ExitSignals::onQuitSignal);
  setHandler(SIGALRM, &ExitSignals::onGraceOver);
}

bool ExitSignals::requested() { return receivedSignal != 0; }

int ExitSignals::signalNumber() { return receivedSignal; }

// Only async-signal-safe calls here: a flag, alarm and _exit.
void ExitSignals::onQuitSignal(int signal) {
  // A second signal exits with the shell's code for it: SIGTERM, 15, gives 143.
  if (receivedSignal != 0) _exit(128 + signal);
  receivedSignal = signal;
  alarm(graceSeconds);
}

void ExitSignals::onGraceOver(int) { _exit(128 + receivedSignal); }

}  // namespace host
