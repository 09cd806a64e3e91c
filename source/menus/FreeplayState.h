#pragma once
// Free play: every song of the free-play list as a column of sprite-letter
// titles with their health icons, the best saved score of the selection at
// the chosen difficulty (rolling towards it), and the instrumental as a
// preview. ACCEPT loads the chart and starts the song outside story mode; a
// chart that is missing or broken plays the cancel sound and the menu stays.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/text/BkText.h"
#include "source/menus/Alphabet.h"
#include "source/shell/RefusalNotice.h"
#include "source/shell/MusicBeatState.h"
#include "source/song/SongMetadata.h"
#include "source/stage/HealthIcon.h"

namespace beatwick {

class FreeplayState : public MusicBeatState {
 public:
  static constexpr const char* SONG_LIST = "freeplaySonglist";

  FreeplayState();

  void create() override;
  void update(double elapsed) override;

  void changeSelection(int32_t change = 0);
  void changeDiff(int32_t change = 0);
  void addSong(const std::string& songName, int32_t weekNum, const std::optional<std::string>& songCharacter);
  void addWeek(const std::vector<std::string>& songs, int32_t weekNum,
               const std::optional<std::vector<std::string>>& songCharacters = std::nullopt);

  // The entries of list lines "title:character:week".
  static std::vector<SongMetadata> parseSongList(const std::vector<std::string>& lines);
  // The names derived from a title. The chart is named after `scoreKey`;
  // the best score is read under `savedScoreKey`, the key the play session
  // stores it under at the song's end (the title with "-" for " "), so a
  // shortened chart name never hides a saved score.
  static std::string scoreKey(const std::string& title);
  static std::string savedScoreKey(const std::string& title);
  static std::string chartFolder(const std::string& title);
  static std::string instrumental(const std::string& title);
  // One step of the shown score towards the saved one.
  static int32_t rollScore(int32_t shown, int32_t intended);
  static const char* difficultyName(int32_t difficulty);

  std::vector<SongMetadata> songs;
  int32_t curSelected = 0;
  int32_t curDifficulty = 1;
  int32_t lerpScore = 0;
  int32_t intendedScore = 0;
  rt::Ref<brindlekit::BkTypedGroup<Alphabet>> grpSongs;
  std::vector<rt::Ref<HealthIcon>> iconArray;
  rt::Ref<brindlekit::BkText> scoreText;
  rt::Ref<brindlekit::BkText> diffText;
  // Why the song chosen last could not start.
  rt::Ref<RefusalNotice> refusal;

 private:
  void startSong();
  int32_t savedScore() const;
};

}  // namespace beatwick
