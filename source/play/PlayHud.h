#pragma once
// The play's HUD: the optional song-position bar, the health bar with the two
// icons, the engine line, the score line and the "REPLAY" / "BOTPLAY" label,
// placed for upscroll or downscroll. Built once by the set-up; the song start
// rebuilds the song-position bar for the real length of the music.
#include <string>

namespace beatwick {

class PlayState;

class PlayHud {
 public:
  PlayHud() = delete;

  static constexpr const char* kFont = "assets/fonts/vcr.ttf";

  static void build(PlayState& play);
  // (Re)builds the song-position background, bar and title for a song of
  // `length` ms (the bar is full at length − 1000 after the song start).
  static void buildSongPosition(PlayState& play, double barMax);
  // "Hard" / "Normal" / "Easy" for the difficulty (2 / 1 / any other).
  static std::string difficultyWord(int difficulty);

 private:
  static void buildHealthBar(PlayState& play);
  static void buildTexts(PlayState& play);
  static void buildIcons(PlayState& play);
};

}  // namespace beatwick
