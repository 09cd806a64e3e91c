/*
 * Runs the player's pose rules ahead of Character::update() and skips them in debug mode. A pose
 * is recognised by its animation name alone: "sing" at the start, "miss" at the end, or exactly
 * "firstDeath". Character is registered before Zovrel, which names it as its base.
 */
#include "source/stage/Zovrel.h"

#include <utility>

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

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
    // Read after the miss check, since playAnim() there may have changed the animation.
    const std::string* name = currentAnimName();
    if (name && *name == "firstDeath" && currentAnimFinished()) playAnim("deathLoop");
  }
  Character::update(elapsed);
}

void Zovrel::registerClass() {
  if (rt::ClassRegistry::instance().classOf<Zovrel>() != nullptr) return;
  Character::registerClass();
  rt::ClassBuilder<Zovrel, Character>("Zovrel")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // A missing or non-numeric argument counts as 0.
        auto number = [&](size_t i) { return i < a.size() && a[i].isNumber() ? a[i].toFloat() : 0.0; };
        std::optional<std::string> id;
        if (a.size() > 2 && a[2].isString()) id = a[2].asString();
        return rt::make<Zovrel>(number(0), number(1), id);
      })
      .field<&Zovrel::stunned>("stunned");
}

}  // namespace beatwick
