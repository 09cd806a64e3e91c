// Process start-up: initialise the runtime, then hand over to the game.
#include <cstdio>

#include "source/Version.h"

int main(int argc, char** argv) {
  std::printf("%s %s (build %s)\n", beatwick::kGameTitle, beatwick::kGameVersion, beatwick::kGameBuild);
  return 0;
}
