/*
 * Builds the list of image ids a song draws on, from its stage, characters, note skin, HUD and
 * count-in.
 */
#include <string>
#include <vector>

#include "source/play/PlayStage.h"
#include "source/play/PlayState.h"
#include "source/shell/Paths.h"
#include "source/stage/Character.h"

namespace beatwick {

std::vector<std::string> PlayState::artOf(const Song& song) {
  std::vector<std::string> ids = PlayStage::imagesOf(song.stage);
  for (const std::string& character : characterIdsOf(song)) {
    // A character without an atlas image adds nothing; repeated ids are not filtered out here.
    if (auto atlas = Character::atlasImageOf(character)) ids.push_back(*atlas);
  }
  // Must match the test in generateStaticArrows; an unset style takes the normal skin.
  if (song.noteStyle && *song.noteStyle == "pixel") {
    const Paths::Library pixelWeek = std::string("week6");
    ids.push_back(Paths::image("kazzle/pixelUI/arrows-pixels", pixelWeek));
    ids.push_back(Paths::image("kazzle/pixelUI/arrowEnds", pixelWeek));
    // skinPixel loads the receptors by this id, without the week library.
    ids.push_back(Paths::image("kazzle/pixelUI/arrows-pixels"));
  } else {
    ids.push_back(Paths::image("NOTE_assets"));
  }
  for (const char* hud : {"healthBar", "iconGrid", "sick", "good", "bad", "shit"}) ids.push_back(Paths::image(hud));
  for (int digit = 0; digit < 10; ++digit) ids.push_back(Paths::image("num" + std::to_string(digit)));
  for (const char* countIn : {"ready", "set", "go"}) ids.push_back(Paths::image(countIn));
  return ids;
}

std::vector<std::string> PlayState::imagesShownFirst() const {
  // With no song set, the list is empty.
  return SONG ? artOf(*SONG) : std::vector<std::string>();
}

}  // namespace beatwick
