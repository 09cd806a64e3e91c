#pragma once
// The replay browser: lists the replay files of the replay folder (regular
// ".vestoReplay" files only, sorted by name), shows the details of the
// selected one and starts it in replay mode. A file that cannot be read, or
// that is not a regular file of the folder, or whose song name could reach
// outside the song folders, is listed as such and cannot be started.
#include <string>
#include <vector>

#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/text/BkText.h"
#include "source/menus/Alphabet.h"
#include "source/shell/MusicBeatState.h"
#include "source/song/Replay.h"
#include "source/song/Song.h"
#include "source/song/SongMetadata.h"

namespace beatwick {

class LoadReplayState : public MusicBeatState {
 public:
  static constexpr const char* NO_REPLAYS = "No Replays...";
  // The details panel while no replay file is selected.
  static constexpr const char* NO_DETAILS = "Replay Details - \nnone";

  // What keeps a listed file from being played: it cannot be read as a
  // replay, or it is not a regular file of the folder or names a song
  // outside the song folders.
  enum class Problem { NONE, UNREADABLE, UNSAFE };

  // One listed file: the record when it could be read, else what is wrong.
  struct Entry {
    std::string fileName;
    rt::Ref<Replay> replay;
    Problem problem = Problem::NONE;
    std::string reason;
    bool playable() const { return replay && problem == Problem::NONE; }
  };

  LoadReplayState();

  void create() override;
  void update(double elapsed) override;

  void addSong(const std::string& songName, int weekNum, const std::string& songCharacter);
  void addWeek(const std::vector<std::string>& songList, int weekNum, std::vector<std::string> songCharacters = {});
  void changeSelection(int change = 0);
  int getWeekNumbFromSong(const std::string& songName) const;

  // The ".vestoReplay" entries of `folder`, sorted by byte order; none when
  // the folder is missing or cannot be listed.
  static std::vector<std::string> listReplayNames(const std::string& folder);
  // Reads one listed name from the replay folder.
  static Entry readEntry(const std::string& fileName);
  // "<name up to "time"> <difficulty word>", or the problem's word.
  static std::string labelFor(const Entry& entry);
  // The selected entry's details; NO_DETAILS for none.
  static std::string detailsFor(const Entry* entry);
  static std::string detailsOf(const ReplayRecord& record);

  rt::Ref<brindlekit::BkText> selector;
  int curSelected = 0;
  std::vector<SongMetadata> songs;
  std::vector<std::string> controlsStrings;
  std::vector<std::string> actualNames;
  rt::Ref<brindlekit::BkTypedGroup<Alphabet>> grpControls;
  rt::Ref<brindlekit::BkText> versionShit;
  rt::Ref<brindlekit::BkText> poggerDetails;
  bool isSettingControl = false;
  std::vector<Entry> entries;

 private:
  void startSelected();
};

}  // namespace beatwick
