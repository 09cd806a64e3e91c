/*
 * Turns the files of the replay folder into menu rows and starts the chosen one in PlayState.
 * create() lists the names, checks each through readEntry() and keeps actualNames, entries and the
 * rows in the same order, so curSelected indexes them all. changeSelection() reads the selected
 * file again and refreshes its entry, and startSelected() works from that entry. Failures become a
 * Problem with a reason that the details panel shows, so a bad file stays visible in the list.
 */
#include "source/options/LoadReplayState.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "brindlekit/BkG.h"
#include "runtime/Error.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "source/menus/MenuRows.h"
#include "source/menus/MenuSound.h"
#include "source/options/OptionsMenu.h"
#include "source/play/PlayState.h"
#include "source/shell/LoadingState.h"
#include "source/shell/Paths.h"
#include "source/song/ChartCheck.h"
#include "source/song/Highscore.h"

namespace beatwick {

namespace fs = std::filesystem;

namespace {

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the ending.
bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Any number but 0 and 2 reads as NORMAL; for playable entries that can only be 1, since
// readEntry() refuses numbers outside 0 to 2.
std::string difficultyWord(int difficulty) {
  if (difficulty == 0) return "EASY";
  if (difficulty == 2) return "HARD";
  return "NORMAL";
}

}  // namespace

LoadReplayState::LoadReplayState() : MusicBeatState() {}

std::vector<std::string> LoadReplayState::listReplayNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code form reports a missing or unreadable folder through error instead of throwing,
  // so the menu can still open with an empty list.
  fs::directory_iterator entry(folder, error), end;
  if (error) {
    RT_TRACE("No replays listed from " + folder + ": " + error.message());
    return names;
  }
  // If the walk fails part way, the names found so far are kept and returned.
  for (; entry != end; entry.increment(error)) {
    if (error) break;
    const std::string name = entry->path().filename().string();
    // Only the name is tested here. A folder or link with the right ending is listed too, and
    // readEntry() then marks it UNSAFE.
    if (endsWith(name, Replay::kExtension)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());  // byte order: "replay-Z..." before "replay-a..."
  return names;
}

// Runs the checks in a fixed order and stops at the first that fails: file type, parsing,
// difficulty, song name. The type comes first so that nothing but a regular file is opened, and
// the later checks need the parsed record.
LoadReplayState::Entry LoadReplayState::readEntry(const std::string& fileName) {
  Entry entry{fileName, nullptr, Problem::NONE, {}};
  // Returns a copy of the entry with the problem filled in. A replay that was already loaded stays
  // in it, so a non-null replay alone does not mean the entry can be played; use playable().
  auto refuse = [&entry](Problem problem, std::string reason) {
    entry.problem = problem;
    entry.reason = std::move(reason);
    return entry;
  };
  std::error_code error;
  // A link, folder or device is not a replay this folder holds: it is never
  // followed or read.
  if (fs::symlink_status(fs::path(Replay::folder()) / fileName, error).type() != fs::file_type::regular) {
    return refuse(Problem::UNSAFE, "not a regular file of the replay folder");
  }
  try {
    entry.replay = Replay::LoadReplay(fileName);
  } catch (const rt::Error& failure) {
    return refuse(Problem::UNREADABLE, failure.message());
  }
  const ReplayRecord& record = entry.replay->replay;
  // startSelected() builds the chart name from this number, so a record with, say, 3 is refused
  // here, before it gets that far.
  if (record.songDiff < 0 || record.songDiff > 2) {
    return refuse(Problem::UNREADABLE, "difficulty " + std::to_string(record.songDiff) + " is not 0, 1 or 2");
  }
  try {
    // Called only for the exception it throws on a name it rejects; the result is dropped. The
    // name is lowercased first because startSelected() loads the chart under the lowercase form.
    Paths::songFolder(rt::StringTools::toLowerCase(record.songName));
  } catch (const rt::Error& failure) {
    return refuse(Problem::UNSAFE, failure.message());
  }
  return entry;
}

// Cuts at the first "time" in the name: "replay-plinket-time12" on difficulty 2 becomes
// "replay-plinket- HARD". A name without it is shown whole, extension included.
std::string LoadReplayState::labelFor(const Entry& entry) {
  const size_t time = entry.fileName.find("time");
  const std::string start = time == std::string::npos ? entry.fileName : entry.fileName.substr(0, time);
  if (entry.playable()) return start + " " + difficultyWord(entry.replay->replay.songDiff);
  return start + (entry.problem == Problem::UNSAFE ? " UNSAFE" : " UNREADABLE");
}

std::string LoadReplayState::detailsFor(const Entry* entry) {
  // With no file there is no replay to describe; a made-up record would
  // show a song and a date that no replay has.
  if (!entry) return NO_DETAILS;
  if (!entry->playable()) return "Replay Details - \nCannot be played: " + entry->reason;
  return detailsOf(entry->replay->replay);
}

std::string LoadReplayState::detailsOf(const ReplayRecord& record) {
  // Any version other than the current one counts as OUTDATED, and the bot play line appears only
  // when the record holds that value.
  return "Replay Details - \nDate Created: " + record.timestamp + "\nSong: " + record.songName +
         "\nReplay Version: " + (record.replayGameVer != Replay::version ? "OUTDATED" : "Latest") +
         (record.botPlay ? std::string("\nBot Play: ") + (*record.botPlay ? "on" : "off") : std::string());
}

void LoadReplayState::addSong(const std::string& songName, int weekNum, const std::string& songCharacter) {
  songs.emplace_back(songName, weekNum, songCharacter);
}

// Pairs songs with characters by position. An empty list means "zov" for the whole week and a
// single character serves every song; when a longer list runs out, its last one repeats, so three
// songs with characters a and b get a, b, b.
void LoadReplayState::addWeek(const std::vector<std::string>& songList, int weekNum,
                              std::vector<std::string> songCharacters) {
  if (songCharacters.empty()) songCharacters = {"zov"};
  size_t num = 0;
  for (const std::string& song : songList) {
    addSong(song, weekNum, songCharacters[std::min(num, songCharacters.size() - 1)]);
    if (songCharacters.size() != 1) ++num;
  }
}

int LoadReplayState::getWeekNumbFromSong(const std::string& songName) const {
  int week = 0;
  for (const auto& song : songs) {
    if (rt::StringTools::toLowerCase(song.songName) == songName) week = song.week;
  }
  return week;
}

void LoadReplayState::create() {
  const std::string folder = Replay::folder();
  controlsStrings = listReplayNames(folder);
  RT_TRACE(std::to_string(controlsStrings.size()) + " replay files in " + folder);

  addWeek({"Dimbaloo", "Plinket", "Tolpbattle"}, 1);
  addWeek({"Wizzock", "Dunnel", "Grumlet"}, 2);
  addWeek({"Dremm", "Sorvel", "Zorrack"}, 3);
  addWeek({"Tarnel-Wisket", "Ploov", "Nalva"}, 4);
  addWeek({"Bishel", "Tillow", "Vardle-Crask"}, 5);
  addWeek({"Ostrel", "Pimsey", "Skivven"}, 6);

  // controlsStrings starts as file names and is overwritten with labels, so actualNames keeps the
  // real names for later reads.
  for (size_t i = 0; i < controlsStrings.size(); ++i) {
    actualNames.push_back(controlsStrings[i]);
    entries.push_back(readEntry(controlsStrings[i]));
    controlsStrings[i] = labelFor(entries.back());
  }
  // The placeholder gives the menu a row while entries stays empty, which is why selections are
  // checked against entries and not against the row count.
  if (controlsStrings.empty()) controlsStrings.push_back(NO_REPLAYS);

  add(OptionsMenu::makeBackground());

  grpControls = rt::make<brindlekit::BkTypedGroup<Alphabet>>();
  add(grpControls);
  MenuRows::fill(*grpControls, controlsStrings);

  auto styled = [](double y, const std::string& text) {
    auto field = rt::make<brindlekit::BkText>(5, y, 0, text, 12);
    field->scrollFactor->set(0, 0);
    field->setFormat("VCR OSD Mono", 16, 0xFFFFFFFF, "left", brindlekit::BkTextBorderStyle::OUTLINE, 0xFF000000);
    return field;
  };
  versionShit = styled(brindlekit::BkG::height - 34,
                       "Replay Loader (ESCAPE TO GO BACK)\nNOTICE!!!! Replays are in a beta stage, and they are "
                       "probably not 100% correct. expect misses and other stuff that isn't there!");
  add(versionShit);
  poggerDetails = styled(34, NO_DETAILS);
  add(poggerDetails);

  // Must come after the rows and the details panel exist: a change of 0 moves nothing but
  // highlights the first row and fills in its details.
  changeSelection(0);
  MusicBeatState::create();
}

// Moves by change and wraps at both ends: with three rows, up from 0 gives 2 and down from 2 gives
// 0. It relies on create() having made the row group.
void LoadReplayState::changeSelection(int change) {
  MenuSound::play("scrollMenu", 0.4);
  const int rows = grpControls ? grpControls->length : 0;
  curSelected += change;
  if (curSelected < 0) curSelected = rows - 1;
  if (curSelected >= rows) curSelected = 0;

  // The file may have changed since the list was made: it is read again.
  const Entry* selected = nullptr;
  // On the placeholder row selected stays null and the panel shows NO_DETAILS.
  if (curSelected >= 0 && curSelected < static_cast<int>(entries.size())) {
    entries[curSelected] = readEntry(actualNames[curSelected]);
    selected = &entries[curSelected];
  }
  if (poggerDetails) poggerDetails->set_text(detailsFor(selected));

  MenuRows::select(*grpControls, curSelected);
}

void LoadReplayState::update(double elapsed) {
  MusicBeatState::update(elapsed);
  rt::Ref<Controls> controls = get_controls();
  if (!controls) return;
  if (controls->BACK()) brindlekit::BkG::switchState(rt::make<OptionsMenu>());
  // Movement is handled before ACCEPT, so if both arrive in one update the newly selected row is
  // the one started.
  if (controls->UP_P()) changeSelection(-1);
  if (controls->DOWN_P()) changeSelection(1);
  if (controls->ACCEPT()) startSelected();
}

void LoadReplayState::startSelected() {
  if (curSelected < 0 || curSelected >= static_cast<int>(entries.size())) return;  // "No Replays..."
  const Entry& entry = entries[curSelected];
  // Uses the result of the read made when the row was selected; the replay file is not read again
  // here.
  if (!entry.playable()) {
    MenuSound::play("cancelMenu");
    return;
  }
  RT_TRACE("loading " + entry.fileName);
  const ReplayRecord& record = entry.replay->replay;
  const std::string song = rt::StringTools::toLowerCase(record.songName);
  rt::Ref<Song> chart;
  // The chart is loaded and checked before any PlayState field is touched, so a failure leaves
  // those fields as they were and the player in this menu. The entry itself is not marked, so
  // ACCEPT can try again.
  try {
    chart = Song::loadFromJson(Highscore::formatSong(song, record.songDiff), song);
    ChartCheck::requirePlayable(*chart);
  } catch (const rt::Error& failure) {
    RT_TRACE("Cannot play replay " + entry.fileName + ": " + failure.message());
    if (poggerDetails) poggerDetails->set_text("Replay Details - \nCannot be played: " + failure.message());
    MenuSound::play("cancelMenu");
    return;
  }
  // These are static fields shared with the play screen and are filled in before the new PlayState
  // is constructed below.
  PlayState::rep = entry.replay;
  PlayState::loadRep = true;
  PlayState::SONG = chart;
  PlayState::isStoryMode = false;
  PlayState::storyDifficulty = record.songDiff;
  PlayState::storyWeek = getWeekNumbFromSong(record.songName);
  LoadingState::loadAndSwitchState(rt::make<PlayState>(), false, PlayState::storyWeek);
}

}  // namespace beatwick
