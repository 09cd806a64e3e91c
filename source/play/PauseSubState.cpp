/*
 * Runs the menu shown over a paused song. Construction starts the music silently, lays a dimmer
 * under the texts, then fills the rows from `menuItems`, which `curSelected` indexes. Each update
 * raises the music's volume, runs the base update and then reads the controls, passing them on to
 * `changeSelection`, `changeOffset` or `choose`. The rows on screen are a copy of `menuItems`, so
 * a change to that list has to be followed by `buildEntries` and `changeSelection`, as
 * `changeOffset` does.
 */
#include "source/play/PauseSubState.h"

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/math/BkRandom.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/tweens/BkEase.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "source/shell/CoolUtil.h"
#include "source/menus/FieldTween.h"
#include "source/menus/MenuRows.h"
#include "source/shell/Paths.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/song/SongOffsetFile.h"
#include "source/menus/MainMenuState.h"

namespace beatwick {

using brindlekit::BkG;

namespace {

// The zero scroll factor keeps the text in place however the camera scrolls. The hitbox is
// refreshed after the format is set, because `construct` reads the width to align the text to the
// right.
rt::Ref<brindlekit::BkText> titleText(double y, const std::string& text) {
  auto field = rt::make<brindlekit::BkText>(20, y, 0, text, 32);
  field->scrollFactor->set(0, 0);
  field->setFormat(Paths::font("vcr.ttf"), 32);
  field->updateHitbox();
  return field;
}

}  // namespace

PauseSubState::PauseSubState(double, double) {}

void PauseSubState::construct() {
  MusicBeatSubstate::construct();
  // The sound list's member an earlier pause left (destroyed when that menu
  // closed) plays again, so pausing a hundred times adds one member, not a
  // hundred.
  pauseMusic = BkG::sound ? BkG::sound->list->recycle<brindlekit::BkSound>() : rt::make<brindlekit::BkSound>();
  pauseMusic->loadEmbedded(Paths::music("snorrel"), true, true);
  // It starts silent, and `update` adds 0.01 a second, so reaching `MUSIC_VOLUME` (0.5) takes
  // about 50 seconds.
  pauseMusic->set_volume(0);
  // A random start within the first half leaves at least half the track to play before its end:
  // 60000 gives a start from 0 to 30000. Without a random source it starts at 0.
  const int32_t half = static_cast<int32_t>(pauseMusic->get_length() / 2);
  pauseMusic->play(false, BkG::random ? BkG::random->int_(0, half) : 0);

  // Added before the texts and rows, so that it darkens the play and not the menu itself.
  auto dimmer = rt::make<brindlekit::BkSprite>();
  dimmer->makeGraphic(BkG::width, BkG::height, 0xFF000000);
  dimmer->set_alpha(0);
  dimmer->scrollFactor->set(0, 0);
  add(dimmer);

  const std::string song = PlayState::SONG ? PlayState::SONG->song : "";
  auto songText = titleText(15, song);
  add(songText);
  auto difficultyText = titleText(47, CoolUtil::difficultyString(PlayState::storyDifficulty).value_or(""));
  add(difficultyText);
  // Both texts end 20 pixels short of the right edge: on a screen 1280 wide, a text 300 wide gets
  // x = 960. The width must be final by now, since nothing aligns them again.
  for (const auto& text : {songText, difficultyText}) {
    text->set_alpha(0);
    text->set_x(BkG::width - (text->get_width() + 20));
  }
  using brindlekit::BkEase;
  FieldTween::to(rt::Dynamic(dimmer), {{"alpha", 0.6}}, 0.4, &BkEase::quartInOut);
  FieldTween::to(rt::Dynamic(songText), {{"alpha", 1}, {"y", 20}}, 0.4, &BkEase::quartInOut, 0.3);
  FieldTween::to(rt::Dynamic(difficultyText), {{"alpha", 1}, {"y", difficultyText->y + 5}}, 0.4, &BkEase::quartInOut,
                 0.5);

  grpMenuShit = rt::make<brindlekit::BkTypedGroup<Alphabet>>();
  add(grpMenuShit);

  // Above the health bar: the score line runs along the bottom (the top in
  // downscroll, where the bottom holds the song's name and position).
  perSongOffset = rt::make<brindlekit::BkText>(5, BkG::height * 0.9 - 24, 0, offsetLine(PlayState::songOffset), 12);
  perSongOffset->scrollFactor->set(0, 0);
  perSongOffset->setFormat("VCR OSD Mono", 16, 0xFFFFFFFF, "left", brindlekit::BkTextBorderStyle::OUTLINE, 0xFF000000);
  add(perSongOffset);

  // The rows have to exist before `changeSelection` can mark one, and a change of 0 marks the
  // current row without moving.
  buildEntries();
  changeSelection(0);
  useHudCamera();
}

void PauseSubState::buildEntries() {
  MenuRows::fill(*grpMenuShit, menuItems);
}

// In play the last camera is the HUD's, which is not zoomed by the beat.
void PauseSubState::useHudCamera() {
  // With no camera to take, the menu keeps the cameras it has.
  if (!BkG::cameras || BkG::cameras->list.empty()) return;
  set_cameras(std::make_shared<brindlekit::BkCameraList>(brindlekit::BkCameraList{BkG::cameras->list.back()}));
}

std::string PauseSubState::offsetLine(double offset) {
  return "Additive Offset (Left, Right): " + rt::Dynamic(offset).toString() + " - Description - " +
         "Adds value to global offset, per song.";
}

// Turns a thrown `rt::Error` into false, which tells `changeOffset` to leave the offset and the
// menu as they were.
bool PauseSubState::moveMarker(const std::string& song, double from, double to) {
  try {
    SongOffsetFile::move(song, from, to);
    return true;
  } catch (const rt::Error& failure) {
    RT_TRACE("Offset not changed: " + failure.message());
    return false;
  }
}

void PauseSubState::update(double elapsed) {
  // The last step may pass `MUSIC_VOLUME` by a fraction; after that the test fails and the volume
  // stays put.
  if (pauseMusic && pauseMusic->get_volume() < MUSIC_VOLUME) {
    pauseMusic->set_volume(pauseMusic->get_volume() + MUSIC_FADE_PER_SECOND * elapsed);
  }
  MusicBeatSubstate::update(elapsed);

  rt::Ref<Controls> controls = PlayerSettings::player1 ? PlayerSettings::player1->controls : nullptr;
  if (!controls) return;
  const bool up = controls->UP_P();
  const bool down = controls->DOWN_P();
  const bool left = controls->LEFT_P();
  const bool right = controls->RIGHT_P();
  const bool accept = controls->ACCEPT();
  // After an offset change there is nothing to resume: the song restarts.
  if (padStartResumes() && !offsetChanged) {
    // Returning here stops the same press, should it also count as accept, from choosing the
    // highlighted row as well.
    choose("Resume");
    return;
  }
  // One direction counts per frame, with up first and right last.
  if (up) {
    changeSelection(-1);
  } else if (down) {
    changeSelection(1);
  } else if (left) {
    changeOffset(-1);
  } else if (right) {
    changeOffset(1);
  }
  // Tested after the moves, so a press of down and accept in the same frame chooses the row just
  // reached.
  if (accept && curSelected >= 0 && curSelected < static_cast<int>(menuItems.size())) choose(menuItems[curSelected]);
}

// Opened with START held, the menu sees `held` on every frame and the flag stays false; the first
// frame with START up on every pad sets it, and the next press resumes. One pad holding START
// keeps the flag unset for all of them.
bool PauseSubState::padStartResumes() {
  brindlekit::BkGamepadManager* pads = brindlekit::BkG::gamepads.get();
  if (!pads) return false;
  using ID = brindlekit::BkGamepadInputID;
  // By the pads' own values: opening the menu resets the buttons, so a
  // START still held reads as released first and as just pressed after.
  bool held = false;
  for (const auto& pad : pads->_gamepads) {
    if (pad && pad->mapping && pad->getAxisValue(pad->mapping->getRawID(ID::START)) > 0.5) held = true;
  }
  if (!held) padStartUpSinceOpen_ = true;
  return padStartUpSinceOpen_ && pads->anyJustPressed(ID::START);
}

// The marker moves first and the number follows only if that worked, so the shown offset and the
// marker agree. From 0, a delta of -1 moves the marker from 0 to -1.
void PauseSubState::changeOffset(int delta) {
  const double old = PlayState::songOffset;
  if (!PlayState::SONG || !moveMarker(PlayState::SONG->song, old, old + delta)) return;
  PlayState::songOffset = old + delta;
  perSongOffset->set_text(offsetLine(PlayState::songOffset));
  // The shorter menu is built on the first change only; later changes just update the text.
  if (offsetChanged) return;
  menuItems = {"Restart Song", "Exit to menu"};
  buildEntries();
  // Brings the index back inside the shorter list: with two rows left, index 2 wraps to 0.
  changeSelection(0);
  useHudCamera();
  offsetChanged = true;
}

// Wraps at both ends: with three rows, -1 from row 0 gives row 2, and 1 from row 2 gives row 0. A
// larger overrun also lands on the end row, not on a remainder.
void PauseSubState::changeSelection(int change) {
  const int count = static_cast<int>(menuItems.size());
  curSelected += change;
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;
  MenuRows::select(*grpMenuShit, curSelected);
}

// Entries are matched by their text, so a label reworded in `menuItems` must be reworded here too;
// an unknown label does nothing.
void PauseSubState::choose(const std::string& label) {
  if (label == "Resume") {
    close();
  } else if (label == "Restart Song") {
    BkG::resetState();
  } else if (label == "Exit to menu") {
    // A replay's bot play, scroll speed and direction give way to the
    // player's own settings.
    PlayState::restorePlayerSettings();
    PlayState::loadRep = false;
    // The script is ended before the switch, and the reference is cleared because this static
    // outlives the screen.
    if (PlayState::luaModchart) {
      PlayState::luaModchart->die();
      PlayState::luaModchart = nullptr;
    }
    BkG::switchState(rt::make<MainMenuState>());
  }
}

void PauseSubState::destroy() {
  // The sound was never added to this sub-state, so it is destroyed here by hand; `update` checks
  // for the null left behind.
  if (pauseMusic) pauseMusic->destroy();
  pauseMusic = nullptr;
  MusicBeatSubstate::destroy();
}

}  // namespace beatwick
