#pragma once
// The built-in table of every character the game knows: for each id its atlas,
// its animations with their frame rates, loop flags and draw offsets, and the
// steps that finish its construction (first pose, mirroring, pixel-art scale).
// Charts and scripts name characters by these ids; there is no default row.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace beatwick {

struct CharacterAnimation {
  std::string name;
  // Frame-name prefix; with `byIndices` the frames are picked from it by number.
  std::string prefix;
  bool byIndices = false;
  std::vector<int32_t> indices;
  int32_t frameRate = 24;
  bool looped = false;
  // Draw offset registered for the animation; none: it draws at (0, 0).
  std::optional<std::array<double, 2>> offset;
  // A prefix used instead when the character is built for the opponent's side.
  std::optional<std::string> opponentPrefix;
};

enum class CharacterStep {
  Play,          // playAnim(animation) with default options
  Mirror,        // flipX = true
  PixelScale,    // width x the literal pixel factor, then updateHitbox
  PlayZoomScale, // the same with the play session's pixel zoom (PlayState::daPixelZoom)
  SharpPixels,   // antialiasing = false
  HitboxShrink,  // width and height each 100 less
};

struct CharacterClosingStep {
  CharacterStep step;
  std::string animation;  // for Play
};

struct CharacterRow {
  std::string id;
  std::string atlasKey;  // below "images/", without extension
  bool packerText = false;  // ".txt" sprite-sheet packer description instead of Sparrow XML
  std::optional<std::string> library;
  std::vector<CharacterAnimation> animations;
  // Started on the animation controller itself before the offsets are registered.
  std::optional<std::string> startBeforeOffsets;
  std::vector<CharacterClosingStep> closing;
};

class CharacterRoster {
 public:
  CharacterRoster() = delete;

  // The pixel-art characters are drawn this many times their atlas size.
  static constexpr double kPixelScale = 6;

  // The row whose id equals `id` exactly (letter case counts), or null.
  static const CharacterRow* find(std::string_view id);
  // Every row, in the roster's order.
  static const std::vector<CharacterRow>& rows();
};

}  // namespace beatwick
