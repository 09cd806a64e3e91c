/*
 * Runs the death screen as a small sequence driven by the character's current animation. construct
 * places the character and plays the fall; update then watches that animation to start the camera
 * and the music. Accepting plays a closing animation, waits on a timer, fades and makes a new
 * PlayState, while going back switches to a menu. The song, story mode and week come from
 * PlayState's static fields, so they must still describe the song that was lost.
 */
#include "source/play/GameOverSubstate.h"

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkCameraFollowStyle.h"
#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkTimer.h"
#include "source/play/PlayScreens.h"
#include "source/play/PlayState.h"
#include "source/settings/Controls.h"
#include "source/settings/PlayerSettings.h"
#include "source/shell/LoadingState.h"
#include "source/shell/Paths.h"
#include "source/song/Conductor.h"

namespace beatwick {

using brindlekit::BkG;

namespace {

constexpr int32_t kFollowFromFrame = 12;
constexpr double kFadeDelay = 0.7;
constexpr double kFadeSeconds = 2;

bool pixelWeek() { return PlayState::SONG && PlayState::SONG->player1 == std::string("zov-pixel"); }

void stopMusic() {
  if (BkG::sound && BkG::sound->music) BkG::sound->music->stop();
}

void playOnce(const std::string& id) {
  if (BkG::sound) BkG::sound->play(id);
}

}  // namespace

// The suffix and the character both follow from the current song's player1, so they are settled
// here once and do not change if PlayState::SONG does later.
GameOverSubstate::GameOverSubstate(double x, double y)
    : stageSuffix(pixelWeek() ? "-pixel" : ""), x_(x), y_(y), character_(pixelWeek() ? "zov-pixel-dead" : "zov") {}

void GameOverSubstate::construct() {
  MusicBeatSubstate::construct();
  Conductor::songPosition = 0;
  zov = rt::make<Zovrel>(x_, y_, character_);
  add(zov);
  // The follow point needs the character's midpoint, so the character is made first, and both
  // coordinates are read before put() gives the point back.
  rt::Ref<brindlekit::BkPoint> middle = zov->getGraphicMidpoint();
  camFollow = rt::make<brindlekit::BkObject>(middle->x(), middle->y(), 1, 1);
  middle->put();
  add(camFollow);
  playOnce(Paths::sound("bwk_loss_sfx" + stageSuffix));
  Conductor::changeBPM(100);
  // The play passed the character's place on the screen, so an unscrolled
  // camera shows the dead character exactly where the living one stood.
  if (BkG::camera) {
    BkG::camera->scroll->set(0, 0);
    BkG::camera->target = nullptr;
  }
  zov->playAnim("firstDeath");
}

void GameOverSubstate::update(double elapsed) {
  MusicBeatSubstate::update(elapsed);
  rt::Ref<Controls> controls = PlayerSettings::player1 ? PlayerSettings::player1->controls : nullptr;
  if (controls && controls->ACCEPT()) endBullshit();
  if (controls && controls->BACK()) leave();

  // Read after the key handling on purpose: an accept has already switched to "deathConfirm" by
  // now, so falling is false and the death music cannot start over the closing sound.
  const std::string* anim = zov->currentAnimName();
  const bool falling = anim && *anim == "firstDeath";
  if (falling && zov->animation->get_curAnim()->get_curFrame() == kFollowFromFrame && BkG::camera) {
    BkG::camera->follow(camFollow, brindlekit::BkCameraFollowStyle::LOCKON, 0.01);
  }
  if (falling && zov->currentAnimFinished()) startDeathMusicWhenTheFallEnds();
  // The song position follows the music only while it plays; before that, this class leaves it at
  // the 0 set in construct.
  if (BkG::sound && BkG::sound->music && BkG::sound->music->get_playing()) {
    Conductor::songPosition = BkG::sound->music->get_time();
  }
}

void GameOverSubstate::startDeathMusicWhenTheFallEnds() {
  if (BkG::sound) BkG::sound->playMusic(Paths::music("gameOver" + stageSuffix));
}

void GameOverSubstate::leave() {
  stopMusic();
  // Leaving a replay gives the player's own settings back.
  PlayState::restorePlayerSettings();
  BkG::switchState(PlayScreens::menuOrFirstScreen(PlayState::isStoryMode));
  PlayState::loadRep = false;
}

void GameOverSubstate::endBullshit() {
  // Further accepts during the delay or the fade would otherwise start more timers and more
  // restarts.
  if (isEnding) return;
  isEnding = true;
  zov->playAnim("deathConfirm", true);
  stopMusic();
  playOnce(Paths::music("gameOverEnd" + stageSuffix));
  auto timer = rt::make<brindlekit::BkTimer>();
  // Neither callback captures this object, so the retry does not depend on the substate still
  // existing. The new PlayState is made only when the fade is over, about 2.7 seconds after the
  // accept (0.7 of delay and 2 of fade).
  timer->start(kFadeDelay, [](brindlekit::BkTimer*) {
    auto restart = [] { LoadingState::loadAndSwitchState(rt::make<PlayState>(), false, PlayState::storyWeek); };
    // Without a camera there is nothing to fade: the retry still happens.
    if (!BkG::camera) {
      restart();
      return;
    }
    BkG::camera->fade(0xFF000000u, kFadeSeconds, false, restart);
  });
}

}  // namespace beatwick
