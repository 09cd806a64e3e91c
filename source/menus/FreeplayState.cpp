/*
 * Turns a list of text lines into a menu of songs and starts the one picked. create() builds one
 * title row and one icon per song, so songs, grpSongs and iconArray share one index, curSelected.
 * changeSelection() and changeDiff() both look up the saved score again, and update() rolls the
 * number on screen towards it. startSong() passes a chart on to PlayLaunch only after it has
 * loaded and passed the check.
 */
#include "source/menus/FreeplayState.h"

#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Std.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "source/menus/MainMenuState.h"
#include "source/online/DiscordClient.h"
#include "source/play/PlayLaunch.h"
#include "source/shell/CoolUtil.h"
#include "source/shell/Paths.h"
#include "source/song/ChartCheck.h"
#include "source/song/Highscore.h"

namespace beatwick {

using brindlekit::BkG;
using rt::StringTools;

namespace {

// Empty fields are kept and at least one field comes back: "a::3" gives "a", "" and "3", and an
// empty line gives one empty field. parseSongList() relies on this when it reads fields[0] without
// a check.
std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (size_t at = line.find(':'); at != std::string::npos; at = line.find(':', from)) {
    fields.push_back(line.substr(from, at - from));
    from = at + 1;
  }
  fields.push_back(line.substr(from));
  return fields;
}

}  // namespace

FreeplayState::FreeplayState() : MusicBeatState() {}

// Only the title is needed. "Foo" gives week 0 and no character, "Foo:tolp:3" gives week 3 with
// "tolp", and a week that does not parse counts as 0. Fields after the third are ignored.
std::vector<SongMetadata> FreeplayState::parseSongList(const std::vector<std::string>& lines) {
  std::vector<SongMetadata> entries;
  // A file with nothing in it lists no song (not one song without a name).
  if (lines.size() == 1 && lines[0].empty()) return entries;
  entries.reserve(lines.size());
  for (const std::string& line : lines) {
    const std::vector<std::string> fields = splitFields(line);
    std::optional<std::string> character;
    if (fields.size() > 1) character = fields[1];
    const int32_t week = fields.size() > 2 ? rt::Std::parseInt(fields[2]).value_or(0) : 0;
    entries.emplace_back(fields[0], week, character);
  }
  return entries;
}

// The spaces must be replaced first, since the two special names are matched with their hyphen:
// "Tolp Battle" becomes "Tolp-Battle" and then "Tolpbattle".
std::string FreeplayState::scoreKey(const std::string& title) {
  std::string key = StringTools::replace(title, " ", "-");
  key = StringTools::replace(key, "Tolp-Battle", "Tolpbattle");
  return StringTools::replace(key, "Sorvel-Nice", "Sorvel");
}

std::string FreeplayState::savedScoreKey(const std::string& title) { return StringTools::replace(title, " ", "-"); }

std::string FreeplayState::chartFolder(const std::string& title) {
  // Lower-casing comes before the special names, whose patterns are in lower case: "Sorvel Nice"
  // becomes "sorvel-nice" and then "sorvel".
  std::string folder = StringTools::toLowerCase(StringTools::replace(title, " ", "-"));
  folder = StringTools::replace(folder, "tolp-battle", "tolpbattle");
  return StringTools::replace(folder, "sorvel-nice", "sorvel");
}

std::string FreeplayState::instrumental(const std::string& title) { return Paths::inst(title); }

int32_t FreeplayState::rollScore(int32_t shown, int32_t intended) {
  // Each call covers 40 percent of the gap, rounded down: from 0 towards 1000 the steps are 400,
  // then 640. Working in double keeps the difference of two large scores from overflowing.
  const double next = std::floor(shown + (static_cast<double>(intended) - shown) * 0.4);
  int32_t rolled = rt::Std::int_(next);
  // Without this snap the rounding would stall the climb: at 998 of 1000 the step is 0.8, which
  // rounds back down to 998.
  if (std::abs(static_cast<double>(rolled) - intended) <= 10) rolled = intended;
  return rolled;
}

const char* FreeplayState::difficultyName(int32_t difficulty) {
  switch (difficulty) {
    case 0:
      return "EASY";
    case 2:
      return "HARD";
    default:
      return "NORMAL";
  }
}

void FreeplayState::addSong(const std::string& songName, int32_t weekNum,
                            const std::optional<std::string>& songCharacter) {
  songs.emplace_back(songName, weekNum, songCharacter);
}

// A single character serves every song of the week, because k then stays at 0. A longer list is
// paired with the songs in order, and songs past its end get no character: two characters for
// three songs leave the third without one. Leaving the list out means "tolp" for all.
void FreeplayState::addWeek(const std::vector<std::string>& weekSongs, int32_t weekNum,
                            const std::optional<std::vector<std::string>>& songCharacters) {
  const std::vector<std::string> characters = songCharacters.value_or(std::vector<std::string>{"tolp"});
  size_t k = 0;
  for (const std::string& song : weekSongs) {
    addSong(song, weekNum, k < characters.size() ? std::optional(characters[k]) : std::nullopt);
    if (characters.size() != 1) ++k;
  }
}

void FreeplayState::create() {
  songs = parseSongList(CoolUtil::coolTextFile(Paths::txt(SONG_LIST)));
  DiscordClient::changePresence("In the Freeplay Menu", std::nullopt);

  auto background = rt::make<brindlekit::BkSprite>();
  background->loadGraphic(Paths::image("menuBGBlue"));
  add(background);

  grpSongs = rt::make<brindlekit::BkTypedGroup<Alphabet>>();
  add(grpSongs);
  for (size_t i = 0; i < songs.size(); ++i) {
    // This is only the starting place. As a menu item the row glides from here to the place that
    // its targetY gives.
    auto row = rt::make<Alphabet>(0, 30 + 70.0 * i, songs[i].songName, true, false);
    row->isMenuItem = true;
    row->targetY = static_cast<double>(i);
    // With its icon a row is 150 pixels tall: two rows above the selected
    // one and one below fit on the screen.
    row->menuShownFrom = -2;
    row->menuShownTo = 1;
    grpSongs->add(row);
    auto icon = rt::make<HealthIcon>(songs[i].songCharacter);
    icon->sprTracker = row.get();
    iconArray.push_back(icon);
    add(icon);
  }

  scoreText = rt::make<brindlekit::BkText>(BkG::width * 0.7, 5, 0, std::string(), 32);
  scoreText->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFFu, std::string("right"));
  auto scoreBG = rt::make<brindlekit::BkSprite>(scoreText->x - 6, 0);
  // The backdrop starts 6 pixels left of the text, at 0.7 of the screen width, and is 0.35 wide,
  // so it runs past the right edge and leaves no gap there.
  scoreBG->makeGraphic(static_cast<int32_t>(BkG::width * 0.35), 66, 0xFF000000u);
  scoreBG->set_alpha(0.6);
  add(scoreBG);

  diffText = rt::make<brindlekit::BkText>(scoreText->x, scoreText->y + 36, 0, std::string(), 24);
  diffText->set_font(scoreText->get_font());
  add(diffText);
  add(scoreText);
  refusal = rt::make<RefusalNotice>();
  add(refusal);

  // These calls wait until the rows, icons and texts exist: the first sets the rows' distances and
  // icon visibility, the second fills in the difficulty label. The first also plays the scroll
  // sound as the menu opens.
  changeSelection(0);
  changeDiff(0);
  MusicBeatState::create();
}

int32_t FreeplayState::savedScore() const {
  // With no songs, curSelected would index an empty vector.
  if (songs.empty()) return 0;
  return Highscore::getScore(savedScoreKey(songs[curSelected].songName), curDifficulty);
}

void FreeplayState::changeSelection(int32_t change) {
  if (BkG::sound) BkG::sound->play(Paths::sound("scrollMenu"), 0.4);
  // An empty list has nothing to select: the screen shows only its frame.
  if (songs.empty()) return;
  const int32_t count = static_cast<int32_t>(songs.size());
  curSelected += change;
  // Stepping off either end lands on the opposite end: with three songs, -1 from 0 gives 2 and +1
  // from 2 gives 0. A larger step is not carried round; it stops at that end as well.
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;
  intendedScore = savedScore();

  if (BkG::sound) {
    // The preview starts silent and update() fades it in. A song whose instrumental fails to load
    // is only traced, so the rows and icons below are still brought up to date.
    try {
      BkG::sound->playMusic(instrumental(songs[curSelected].songName), 0);
    } catch (const rt::Error& error) {
      RT_TRACE("No preview for \"" + songs[curSelected].songName + "\": " + error.message());
    }
  }
  for (size_t i = 0; i < iconArray.size(); ++i) {
    iconArray[i]->set_alpha(static_cast<int32_t>(i) == curSelected ? 1 : 0.6);
  }
  for (int32_t k = 0; k < grpSongs->length; ++k) {
    Alphabet* row = grpSongs->at(k);
    if (!row) continue;
    // The distance must be set before shownAtTarget() reads it for the icon. With song 3 selected,
    // rows 1 to 4 have distances -2 to 1 and keep their icons; the other icons are hidden.
    row->targetY = k - curSelected;
    row->set_alpha(row->targetY == 0 ? 1 : 0.6);
    if (k < static_cast<int32_t>(iconArray.size())) iconArray[static_cast<size_t>(k)]->set_visible(row->shownAtTarget());
  }
}

void FreeplayState::changeDiff(int32_t change) {
  // The difficulty stays within 0 to 2 and wraps round, so +1 from 2 gives 0. Scores are kept per
  // difficulty, hence the new lookup.
  curDifficulty += change;
  if (curDifficulty < 0) curDifficulty = 2;
  if (curDifficulty > 2) curDifficulty = 0;
  intendedScore = savedScore();
  if (diffText) diffText->set_text(difficultyName(curDifficulty));
}

void FreeplayState::update(double elapsed) {
  MusicBeatState::update(elapsed);
  // Raises the volume by 0.5 a second until it reaches 0.7, about 1.4 seconds after
  // changeSelection() started the preview at 0.
  if (BkG::sound && BkG::sound->music && BkG::sound->music->get_volume() < 0.7) {
    BkG::sound->music->set_volume(BkG::sound->music->get_volume() + 0.5 * BkG::elapsed);
  }
  lerpScore = rollScore(lerpScore, intendedScore);
  if (scoreText) scoreText->set_text("PERSONAL BEST:" + std::to_string(lerpScore));

  auto controls = get_controls();
  if (!controls) return;
  const bool upP = controls->UP_P();
  const bool downP = controls->DOWN_P();
  const bool accepted = controls->ACCEPT();
  if (upP) changeSelection(-1);
  if (downP) changeSelection(1);
  if (controls->LEFT_P()) changeDiff(-1);
  if (controls->RIGHT_P()) changeDiff(1);
  if (controls->BACK()) BkG::switchState(rt::make<MainMenuState>());
  // Starting comes after the selection and difficulty keys, so ACCEPT pressed in the same update
  // as an arrow starts the newly selected song.
  if (accepted) startSong();
}

void FreeplayState::startSong() {
  if (songs.empty()) return;
  const SongMetadata& entry = songs[curSelected];
  const std::string folder = chartFolder(entry.songName);
  RT_TRACE(folder);
  const std::string chart = Highscore::formatSong(scoreKey(entry.songName), curDifficulty);
  RT_TRACE(chart);
  PlayChoice choice;
  // Loading and checking both happen before PlayLaunch is told anything, so a song that fails
  // leaves the previous choice as it was.
  try {
    choice.song = Song::loadFromJson(chart, folder);
    ChartCheck::requirePlayable(*choice.song);
  } catch (const rt::Error& error) {
    // The menu stays; the player hears that the song cannot start.
    RT_TRACE("Cannot start \"" + entry.songName + "\": " + error.message());
    if (refusal) refusal->show("Cannot start \"" + entry.songName + "\"", error.message());
    if (BkG::sound) BkG::sound->play(Paths::sound("cancelMenu"));
    return;
  }
  choice.isStoryMode = false;
  choice.storyDifficulty = curDifficulty;
  choice.storyWeek = entry.week;
  RT_TRACE("CUR WEEK" + std::to_string(entry.week));
  PlayLaunch::choose(choice);
  PlayLaunch::switchToPlay(false);
}

}  // namespace beatwick
