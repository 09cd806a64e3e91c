// The beatwick executable: the last-chance error handler around the start-up.
#include "runtime/UncaughtError.h"
#include "source/shell/ApplicationMain.h"

int main(int argc, char** argv) {
  rt::UncaughtError::installTerminateHandler();
  int exitCode = 0;
  int reported = rt::UncaughtError::run([&] { exitCode = beatwick::ApplicationMain::main(argc, argv); });
  return reported != 0 ? reported : exitCode;
}
