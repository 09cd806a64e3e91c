/*
 * Builds a pause screen as a full state of its own and acts on the player's choice. create() stops
 * the music, lays out the art and makes both buttons through one helper, and changeThing() flips
 * the single flag that decides which button looks selected. update() reads that same flag on
 * accept, so the look and the action agree. Either choice switches state, and replay starts a new
 * PlayState rather than resuming the old one.
 */
#include "source/play/ZabbitPause.h"

#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "source/menus/MainMenuState.h"
#include "source/play/PlayState.h"
#include "source/shell/Paths.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;

namespace {

// Frame 0 is the blue (unselected) look, frame 1 the yellow (selected) one.
void showSelected(BkSprite& button, bool selected) {
  if (const auto& anim = button.animation->get_curAnim()) anim->set_curFrame(selected ? 1 : 0);
}

}  // namespace

ZabbitPause::ZabbitPause() : MusicBeatState() {}

rt::Ref<BkSprite> ZabbitPause::button(double x, double y, const char* bluePrefix, const char* yellowPrefix) {
  auto sprite = rt::make<BkSprite>(x, y);
  if (auto frames = Paths::getSparrowAtlas("pauseAlt/pauseUI")) sprite->set_frames(frames);
  // A frame rate of 0 leaves the choice of frame to showSelected. Blue must be added before
  // yellow, since the frames are picked by index.
  sprite->animation->addByPrefix("selected", bluePrefix, 0, false);
  sprite->animation->appendByPrefix("selected", yellowPrefix);
  sprite->animation->play(std::string_view("selected"));
  add(sprite);
  return sprite;
}

void ZabbitPause::create() {
  if (BkG::sound && BkG::sound->music) BkG::sound->music->stop();

  auto background = rt::make<BkSprite>(0, 0);
  background->loadGraphic(Paths::image("pauseAlt/pauseBG"));
  add(background);

  auto figure = rt::make<BkSprite>(0, 30);
  if (auto frames = Paths::getSparrowAtlas("pauseAlt/zovLol")) figure->set_frames(frames);
  figure->animation->addByPrefix("lol", "funnyThing", 13);
  figure->animation->play(std::string_view("lol"));
  add(figure);
  figure->screenCenter(brindlekit::BkAxes::X);

  replayButton = button(BkG::width * 0.28, BkG::height * 0.7, "bluereplay", "yellowreplay");
  cancelButton = button(BkG::width * 0.58, replayButton->y, "bluecancel", "cancelyellow");

  // The flag starts false, so this first flip selects replay. Both buttons must exist by now,
  // because changeThing dereferences them.
  changeThing();
  MusicBeatState::create();
}

void ZabbitPause::changeThing() {
  replaySelect = !replaySelect;
  showSelected(*cancelButton, !replaySelect);
  showSelected(*replayButton, replaySelect);
}

void ZabbitPause::update(double elapsed) {
  if (rt::Ref<Controls> controls = get_controls()) {
    // Handled before accept, so a direction and accept pressed in the same frame act on the new
    // selection.
    if (controls->LEFT_P() || controls->RIGHT_P()) changeThing();
    if (controls->ACCEPT()) {
      if (replaySelect) {
        BkG::switchState(rt::make<PlayState>());
      } else {
        // Leaving play: a replay's bot play, scroll speed and direction give
        // way to the player's own settings, and scores count again.
        PlayState::restorePlayerSettings();
        PlayState::loadRep = false;
        BkG::switchState(rt::make<MainMenuState>());
      }
    }
  }
  MusicBeatState::update(elapsed);
}

}  // namespace beatwick
