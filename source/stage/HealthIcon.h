#pragma once
// The little face of one character: a cell of the shared icon grid (150 x 150
// cells). Every known id has a short animation of at most two cells, the
// normal face and the losing face; the play session picks between frame 0 and
// frame 1 by the health. An icon can follow another sprite (a song title in a
// list), which it holds weakly: a freed tracker is simply no longer followed.
#include <optional>
#include <string>

#include "brindlekit/BkSprite.h"
#include "runtime/Weak.h"

namespace beatwick {

class HealthIcon : public brindlekit::BkSprite {
 public:
  static constexpr int32_t kCellSize = 150;

  explicit HealthIcon(std::optional<std::string> character = std::nullopt, std::optional<bool> isPlayer = std::nullopt);
  // By name, `sprTracker` takes a sprite; any other value clears it.
  static void registerClass();

  void construct() override;
  void update(double elapsed) override;

  // The sprite the icon keeps beside: 10 px right of its right edge, 30 px above its top.
  rt::Weak<brindlekit::BkSprite> sprTracker;

 private:
  std::string character_;
  bool isPlayer_;
};

}  // namespace beatwick
