#pragma once
// The scenery behind the singers: the chart's stage id picks the props, the
// resting camera zoom and the play's `curStage`. Props are added to the play
// before the characters, so they are drawn behind them.
#include <optional>
#include <string>
#include <vector>

namespace beatwick {

class PlayState;

class PlayStage {
 public:
  PlayStage() = delete;

  static void build(PlayState& play, const std::optional<std::string>& stage);
  // The image asset ids of the props `build` adds for that stage.
  static std::vector<std::string> imagesOf(const std::optional<std::string>& stage);

 private:
  static void buildBrelling(PlayState& play);
  static void buildDefault(PlayState& play);
};

}  // namespace beatwick
