#pragma once
// The character the player controls. It always stands on the player's side and
// adds its own rules to each update: it counts how long it has been singing
// (the play session reads that), returns from a finished miss pose to its rest
// pose, and carries the game-over sequence from the first death animation into
// the death loop.
#include <optional>
#include <string>

#include "source/stage/Character.h"

namespace beatwick {

class Zovrel : public Character {
 public:
  Zovrel(double x, double y, std::optional<std::string> character = std::nullopt);
  static void registerClass();

  void update(double elapsed) override;

  // Set by the play session when the player loses; the character never changes it.
  bool stunned = false;
};

}  // namespace beatwick
