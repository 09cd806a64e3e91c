/*
 * Runs the week menu: create() builds the screen, update() reads the controls each frame, and
 * selectWeek() hands the chosen week to PlayLaunch. curWeek indexes the week lists and the unlock
 * flags, while curDifficulty picks the chart suffix and the saved score. A change to either one
 * refreshes intendedScore, which update() lets the shown score approach. The flags selectedWeek
 * and movedBack close the menu to further input once a way out is taken.
 */
#include "source/menus/StoryMenuState.h"

#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/transition/BkTransitionableState.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/misc/VarTween.h"
#include "brindlekit/util/BkTimer.h"
#include "runtime/AnonObject.h"
#include "runtime/Error.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "source/menus/MainMenuState.h"
#include "source/online/DiscordClient.h"
#include "source/play/PlayLaunch.h"
#include "source/shell/Paths.h"
#include "source/song/ChartCheck.h"
#include "source/song/Highscore.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;
using rt::StringTools;

// Static, so the flags outlive a single menu. The title screen overwrites them with the saved
// ones, so their count need not match the number of weeks.
std::vector<bool> StoryMenuState::weekUnlocked = {true, true, true};

void StoryMenuState::resetStatics() { weekUnlocked = {true, true, true}; }

// The range check comes first because the flag list may be shorter than the week list: with one
// flag, week 1 counts as locked instead of reading past the end.
bool StoryMenuState::isUnlocked(int32_t week) {
  return week >= 0 && week < static_cast<int32_t>(weekUnlocked.size()) && weekUnlocked[week];
}

// The three lists share the week index, so a new week needs an entry at the same position in each
// of them. A week's song list must not be empty, since selectWeek() takes its first song.
StoryMenuState::StoryMenuState(rt::Ref<brindlekit::TransitionData> transIn,
                               rt::Ref<brindlekit::TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)),
      weekData{{"Dellow-Parrit", "MurroWay", "Jibbet-Lomber"}},
      weekCharacters{{"pello", "zov", "duv"}},
      weekNames{"PELLO'S BRELLING!"} {}

// "Dellow-Parrit" becomes "dellow-parrit". selectWeek() uses the result both as the start of the
// chart name and as the second argument of loadFromJson().
std::string StoryMenuState::chartId(const std::string& songName) {
  return StringTools::toLowerCase(StringTools::replace(songName, " ", "-"));
}

// Normal (1), like a value out of range, gives no suffix, so the normal chart goes by the bare id.
const char* StoryMenuState::difficultySuffix(int32_t difficulty) {
  switch (difficulty) {
    case 0:
      return "-easy";
    case 2:
      return "-hard";
    default:
      return "";
  }
}

int32_t StoryMenuState::easeScore(int32_t shown, int32_t intended) {
  // Each call covers half the gap: from 0 towards 100 the steps are 50, 75, 87, 93, 96, 98, and
  // then 99 is close enough to become 100. Subtracting as double keeps a large gap from
  // overflowing int32_t.
  const int32_t next = static_cast<int32_t>(std::floor(shown + (static_cast<double>(intended) - shown) * 0.5));
  // Halving rounds down, so from below it would stop one short: settle there.
  return std::abs(next - intended) <= 1 ? intended : next;
}

// Takes its frames from ui_, so create() has to load the atlas before the first call.
rt::Ref<BkSprite> StoryMenuState::uiSprite(double x, double y) {
  auto sprite = rt::make<BkSprite>(x, y);
  if (ui_) sprite->set_frames(ui_);
  return sprite;
}

void StoryMenuState::create() {
  DiscordClient::changePresence("In the Story Mode Menu", std::nullopt);
  transIn = brindlekit::BkTransitionableState::defaultTransIn;
  transOut = brindlekit::BkTransitionableState::defaultTransOut;
  // Restarts the menu music only if a music object exists and has stopped; music that is still
  // playing carries on without a break.
  if (BkG::sound && BkG::sound->music && !BkG::sound->music->get_playing()) {
    BkG::sound->playMusic(Paths::music("plunkyMenu"));
  }
  persistentUpdate = persistentDraw = true;

  scoreText = rt::make<brindlekit::BkText>(10, 10, 0, std::string(), 32);
  scoreText->setFormat(std::string("VCR OSD Mono"), 32);
  txtWeekTitle = rt::make<brindlekit::BkText>(BkG::width * 0.7, 10, 0, std::string(), 32);
  txtWeekTitle->setFormat(std::string("VCR OSD Mono"), 32, 0xFFFFFFFFu, std::string("right"));
  txtWeekTitle->set_alpha(0.7);

  ui_ = Paths::getSparrowAtlas(UI_ATLAS);
  // Made here but added only after the week rows, locks and difficulty selectors, so that it lies
  // over them and hides rows that move up behind it.
  auto yellowBG = rt::make<BkSprite>(0, 56);
  yellowBG->makeGraphic(BkG::width, 400, 0xFFF9CF51u);

  grpWeekText = rt::make<brindlekit::BkTypedGroup<MenuItem>>();
  add(grpWeekText);
  auto blackBar = rt::make<BkSprite>();
  blackBar->makeGraphic(BkG::width, 56, 0xFF000000u);
  add(blackBar);

  grpWeekCharacters = rt::make<brindlekit::BkTypedGroup<MenuCharacter>>();
  grpLocks = rt::make<brindlekit::BkTypedGroup<BkSprite>>();
  add(grpLocks);
  RT_TRACE("Line 70");

  for (int32_t i = 0; i < weekCount(); ++i) {
    // The rows start at y 466: 56 for the black bar, 400 for the yellow panel and a gap of 10. The
    // next line moves each row down by its index times its height plus 20.
    auto weekThing = rt::make<MenuItem>(0, 56 + 400 + 10, i);
    weekThing->set_y(weekThing->y + (weekThing->get_height() + 20) * i);
    weekThing->targetY = i;
    grpWeekText->add(weekThing);
    // Centring has to come before the lock is made, because the lock's x is worked out from the
    // row's final x.
    weekThing->screenCenter(brindlekit::BkAxes::X);
    weekThing->set_antialiasing(true);
    if (isUnlocked(i)) continue;
    // The y of 0 is temporary: update() copies the row's y to the lock every frame.
    auto lock = uiSprite(weekThing->get_width() + 10 + weekThing->x, 0);
    lock->animation->addByPrefix("lock", "lock", 30);
    lock->animation->play(std::string_view("lock"));
    // Only locked weeks have a lock, so a lock's place in grpLocks says nothing about its week.
    // The ID carries the week index that update() uses to find the row.
    lock->ID = i;
    lock->set_antialiasing(true);
    grpLocks->add(lock);
  }
  RT_TRACE("Line 96");

  // The order matters: updateText() gives the week's ids to slots 0, 1 and 2, and selectWeek()
  // plays the confirm animation on slot 1.
  grpWeekCharacters->add(rt::make<MenuCharacter>(0, 100, 0.5, false));
  grpWeekCharacters->add(rt::make<MenuCharacter>(450, 25, 0.9, true));
  grpWeekCharacters->add(rt::make<MenuCharacter>(850, 100, 0.5, true));

  difficultySelectors = rt::make<brindlekit::BkTypedGroup<BkSprite>>();
  add(difficultySelectors);
  RT_TRACE("Line 124");

  // The arrows and the difficulty sprite are placed from the first row, or from 0 when there are
  // no rows.
  MenuItem* first = grpWeekText->at(0);
  const double firstX = first ? first->x : 0;
  const double firstY = first ? first->y : 0;
  const double firstWidth = first ? first->get_width() : 0;
  leftArrow = uiSprite(firstX + firstWidth + 10, firstY + 10);
  leftArrow->animation->addByPrefix("idle", "arrow left", 30);
  leftArrow->animation->addByPrefix("press", "arrow push left", 30);
  leftArrow->animation->play(std::string_view("idle"));
  difficultySelectors->add(leftArrow);

  sprDifficulty = uiSprite(leftArrow->x + 130, leftArrow->y);
  sprDifficulty->animation->addByPrefix("easy", "EASY", 30);
  sprDifficulty->animation->addByPrefix("normal", "NORMAL", 30);
  sprDifficulty->animation->addByPrefix("hard", "HARD", 30);
  sprDifficulty->animation->play(std::string_view("easy"));
  // A change of 0 keeps the difficulty but applies its animation, offset and score. It needs
  // leftArrow and sprDifficulty to exist, and it runs before rightArrow is placed from the
  // sprite's width.
  changeDifficulty(0);
  difficultySelectors->add(sprDifficulty);

  rightArrow = uiSprite(sprDifficulty->x + sprDifficulty->width + 50, leftArrow->y);
  rightArrow->animation->addByPrefix("idle", "arrow right", 30);
  rightArrow->animation->addByPrefix("press", "arrow push right", 24, false);
  rightArrow->animation->play(std::string_view("idle"));
  difficultySelectors->add(rightArrow);
  RT_TRACE("Line 150");

  add(yellowBG);
  add(grpWeekCharacters);

  txtTracklist = rt::make<brindlekit::BkText>(BkG::width * 0.05, 500, 0, std::string("Tracks"), 32);
  txtTracklist->set_alignment("center");
  txtTracklist->set_font(Paths::font("vcr.ttf"));
  txtTracklist->set_color(0xFFE55777u);
  add(txtTracklist);
  add(scoreText);
  add(txtWeekTitle);
  refusal = rt::make<RefusalNotice>();
  add(refusal);

  // Has to wait until the characters and txtTracklist exist, since it writes to both.
  updateText();
  RT_TRACE("Line 165");
  MusicBeatState::create();
}

void StoryMenuState::update(double elapsed) {
  lerpScore = easeScore(lerpScore, intendedScore);
  scoreText->set_text("WEEK SCORE:" + std::to_string(lerpScore));
  txtWeekTitle->set_text(StringTools::toUpperCase(weekNames[curWeek]));
  // The width changes with the title, so x is worked out again after the text is set, keeping the
  // right end 10 pixels from the screen edge.
  txtWeekTitle->set_x(BkG::width - (txtWeekTitle->get_width() + 10));
  difficultySelectors->set_visible(isUnlocked(curWeek));
  grpLocks->forEach([this](BkSprite* lock) {
    if (MenuItem* item = grpWeekText->at(lock->ID)) lock->set_y(item->y);
  });

  auto controls = get_controls();
  if (!movedBack && controls) {
    if (!selectedWeek) {
      if (controls->UP_P()) changeWeek(-1);
      if (controls->DOWN_P()) changeWeek(1);
      rightArrow->animation->play(std::string_view(controls->RIGHT() ? "press" : "idle"));
      leftArrow->animation->play(std::string_view(controls->LEFT() ? "press" : "idle"));
      if (controls->RIGHT_P()) changeDifficulty(1);
      if (controls->LEFT_P()) changeDifficulty(-1);
    }
    if (controls->ACCEPT()) selectWeek();
  }
  // Tested after ACCEPT: if both are pressed in one frame and the week can start, selectedWeek is
  // already set and BACK does nothing.
  if (controls && controls->BACK() && !movedBack && !selectedWeek) {
    if (BkG::sound) BkG::sound->play(Paths::sound("cancelMenu"));
    movedBack = true;
    BkG::switchState(rt::make<MainMenuState>());
  }
  MusicBeatState::update(elapsed);
}

// The first song's chart is loaded and checked before any flag or effect changes, so a failure
// leaves the menu fully usable and only shows the notice.
void StoryMenuState::selectWeek() {
  if (!isUnlocked(curWeek)) return;
  const std::vector<std::string>& playlist = weekData[curWeek];
  const std::string id = chartId(playlist.front());
  PlayChoice choice;
  try {
    // On hard, the first week asks for "dellow-parrit-hard" with "dellow-parrit" as the second
    // argument.
    choice.song = Song::loadFromJson(id + difficultySuffix(curDifficulty), id);
    ChartCheck::requirePlayable(*choice.song);
  } catch (const rt::Error& error) {
    // The week cannot start: the menu stays as it was.
    RT_TRACE("Cannot start the week: " + error.message());
    if (refusal) refusal->show("Cannot start the week", error.message());
    if (BkG::sound) BkG::sound->play(Paths::sound("cancelMenu"));
    return;
  }
  if (!stopspamming) {
    if (BkG::sound) BkG::sound->play(Paths::sound("confirmMenu"));
    if (MenuItem* item = grpWeekText->at(curWeek)) item->startFlashing();
    if (MenuCharacter* middle = grpWeekCharacters->at(1)) middle->animation->play(std::string_view("zovConfirm"));
    stopspamming = true;
  }
  choice.storyPlaylist = playlist;
  choice.isStoryMode = true;
  selectedWeek = true;
  choice.storyDifficulty = curDifficulty;
  choice.storyWeek = curWeek;
  choice.campaignScore = 0;
  // The choice is handed over before the timer starts, so it is in place when switchToPlay() runs
  // a second later.
  PlayLaunch::choose(choice);
  rt::make<brindlekit::BkTimer>()->start(1, [](brindlekit::BkTimer*) { PlayLaunch::switchToPlay(true); });
}

void StoryMenuState::changeDifficulty(int32_t change) {
  curDifficulty += change;
  // Wraps for steps of one: 2 + 1 becomes 0 and 0 - 1 becomes 2. A larger step also lands on the
  // opposite end instead of being carried over.
  if (curDifficulty < 0) curDifficulty = 2;
  if (curDifficulty > 2) curDifficulty = 0;
  sprDifficulty->offset->set_x(0);
  // Both tables are indexed by curDifficulty, so their order has to agree with difficultySuffix().
  static constexpr const char* kNames[] = {"easy", "normal", "hard"};
  static constexpr double kOffsets[] = {20, 70, 20};
  sprDifficulty->animation->play(std::string_view(kNames[curDifficulty]));
  sprDifficulty->offset->set_x(kOffsets[curDifficulty]);
  sprDifficulty->set_alpha(0);
  // The name drops in from 15 pixels above the arrow's y to 15 below it while fading in. Both ends
  // are taken from leftArrow, so quick presses don't let the sprite drift.
  sprDifficulty->set_y(leftArrow->y - 15);
  intendedScore = Highscore::getWeekScore(curWeek, curDifficulty);
  auto values = rt::make<rt::AnonObject>();
  values->set("y", leftArrow->y + 15);
  values->set("alpha", 1.0);
  brindlekit::BkTween::tween(rt::Dynamic(sprDifficulty), rt::Dynamic(values), 0.07);
}

void StoryMenuState::changeWeek(int32_t change) {
  curWeek += change;
  if (curWeek >= weekCount()) {
    curWeek = 0;
  } else if (curWeek < 0) {
    curWeek = weekCount() - 1;
  }
  for (int32_t k = 0; k < grpWeekText->length; ++k) {
    MenuItem* item = grpWeekText->at(k);
    if (!item) continue;
    item->targetY = k - curWeek;
    // A locked week stays dimmed even when it is the selected one.
    item->set_alpha(item->targetY == 0 && isUnlocked(curWeek) ? 1 : 0.6);
  }
  if (BkG::sound) BkG::sound->play(Paths::sound("scrollMenu"));
  updateText();
}

// Refreshes everything that depends on curWeek except the title, which update() sets. curWeek must
// already be wrapped into range, as it indexes the lists unchecked.
void StoryMenuState::updateText() {
  for (int32_t i = 0; i < 3; ++i) {
    MenuCharacter* character = grpWeekCharacters->at(i);
    const auto& ids = weekCharacters[curWeek];
    // A week with fewer than three ids passes an empty id to the slots left over.
    if (character) character->setCharacter(i < static_cast<int32_t>(ids.size()) ? ids[i] : std::string());
  }
  std::string tracks = "Tracks\n";
  for (const std::string& song : weekData[curWeek]) tracks += song + "\n";
  txtTracklist->set_text(StringTools::toUpperCase(tracks));
  txtTracklist->screenCenter(brindlekit::BkAxes::X);
  // Moves the centred list left by 35% of the screen, so its middle sits at 15% of the width: x
  // 192 on a screen 1280 wide.
  txtTracklist->set_x(txtTracklist->x - BkG::width * 0.35);
  txtTracklist->set_text(txtTracklist->text + "\n");
  intendedScore = Highscore::getWeekScore(curWeek, curDifficulty);
}

}  // namespace beatwick
