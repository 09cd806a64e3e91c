// Process start-up: install the last-chance error handler, then hand over to the game.
#include <cstdio>

#include "runtime/UncaughtError.h"
#include "source/Version.h"

namespace {

void runGame(int argc, char** argv) {
  std::printf("%s %s (build %s)\n", beatwick::kGameTitle, beatwick::kGameVersion, beatwick::kGameBuild);
}

}  // namespace

int main(int argc, char** argv) {
  rt::UncaughtError::installTerminateHandler();
  return rt::UncaughtError::run([&] { runGame(argc, argv); });
}
