#include "source/Zovrel.h"

#include <utility>

namespace beatwick {

Zovrel::Zovrel(double x, double y, std::optional<std::string> character) : Character(x, y, std::move(character), true) {}

void Zovrel::update(double elapsed) {
  if (!debugMode) {
    // Miss poses are sing poses too: they keep the timer running.
    if (currentAnimStartsWith("sing")) {
      holdTimer += elapsed;
    } else {
      holdTimer = 0;
    }
    if (currentAnimEndsWith("miss") && currentAnimFinished()) playAnim("idle", true, false, 10);
    const std::string* name = currentAnimName();
    if (name && *name == "firstDeath" && currentAnimFinished()) playAnim("deathLoop");
  }
  Character::update(elapsed);
}

}  // namespace beatwick
