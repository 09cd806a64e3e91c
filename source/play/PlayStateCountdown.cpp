// The receptor rows, the count-in before the music, the song start and the
// re-alignment of the voices to the music.
#include <algorithm>
#include <cmath>

#include "brindlekit/BkAxes.h"
#include "brindlekit/BkG.h"
#include "brindlekit/tweens/misc/VarTween.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/tweens/BkEase.h"
#include "brindlekit/tweens/BkTween.h"
#include "display/media/SoundChannel.h"
#include "host/AudioDevice.h"
#include "host/Assets.h"
#include "runtime/AnonObject.h"
#include "source/stage/Character.h"
#include "runtime/Trace.h"
#include "source/song/Conductor.h"
#include "source/play/Note.h"
#include "source/shell/Paths.h"
#include "source/play/PlayHud.h"
#include "source/play/PlayState.h"
#include "source/stage/Zovrel.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;

namespace {

const char* const kDirections[] = {"LEFT", "DOWN", "UP", "RIGHT"};
const char* const kLower[] = {"left", "down", "up", "right"};

void skinNormal(BkSprite& receptor, int32_t i) {
  receptor.set_frames(Paths::getSparrowAtlas("NOTE_assets"));
  receptor.animation->addByPrefix("green", "arrowUP");
  receptor.animation->addByPrefix("blue", "arrowDOWN");
  receptor.animation->addByPrefix("purple", "arrowLEFT");
  receptor.animation->addByPrefix("red", "arrowRIGHT");
  receptor.set_antialiasing(true);
  receptor.setGraphicSize(static_cast<int32_t>(receptor.width * 0.7));
  receptor.set_x(receptor.x + Note::swagWidth * i);
  receptor.animation->addByPrefix("static", std::string("arrow") + kDirections[i]);
  receptor.animation->addByPrefix("pressed", std::string(kLower[i]) + " press", 24, false);
  receptor.animation->addByPrefix("confirm", std::string(kLower[i]) + " confirm", 24, false);
}

void skinPixel(BkSprite& receptor, int32_t i) {
  receptor.loadGraphic(Paths::image("kazzle/pixelUI/arrows-pixels"), true, 17, 17);
  receptor.animation->add("green", std::vector<int32_t>{6});
  receptor.animation->add("red", std::vector<int32_t>{7});
  receptor.animation->add("blue", std::vector<int32_t>{5});
  receptor.animation->add("purplel", std::vector<int32_t>{4});
  receptor.setGraphicSize(static_cast<int32_t>(receptor.width * PlayState::daPixelZoom));
  receptor.updateHitbox();
  receptor.set_antialiasing(false);
  receptor.set_x(receptor.x + Note::swagWidth * i);
  receptor.animation->add("static", std::vector<int32_t>{i});
  receptor.animation->add("pressed", std::vector<int32_t>{4 + i, 8 + i}, 12, false);
  receptor.animation->add("confirm", std::vector<int32_t>{12 + i, 16 + i}, 24, false);
}

// Fades a count-in picture out over one beat, 100 pixels below the centre,
// then takes it off the play and destroys it.
void fadeCountdownPicture(PlayState& play, const rt::Ref<BkSprite>& picture) {
  picture->set_y(picture->y + 100);
  auto values = rt::make<rt::AnonObject>();
  values->set("y", rt::Dynamic(picture->y));
  values->set("alpha", rt::Dynamic(0.0));
  brindlekit::TweenOptions options;
  options.ease = brindlekit::BkEase::cubeInOut;
  options.onComplete = [&play, picture](brindlekit::BkTween*) {
    play.remove(picture);
    picture->destroy();
  };
  brindlekit::BkTween::tween(rt::Dynamic(picture), rt::Dynamic(values), Conductor::crochet / 1000, options);
}

}  // namespace

void PlayState::generateStaticArrows(int32_t player) {
  const bool pixel = SONG && SONG->noteStyle && *SONG->noteStyle == "pixel";
  for (int32_t i = 0; i < 4; ++i) {
    auto receptor = rt::make<BkSprite>(0, strumLine->y);
    if (pixel) {
      skinPixel(*receptor, i);
    } else {
      skinNormal(*receptor, i);
    }
    receptor->updateHitbox();
    receptor->scrollFactor->set(0, 0);
    if (!isStoryMode) {
      receptor->set_y(receptor->y - 10);
      receptor->set_alpha(0);
      auto values = rt::make<rt::AnonObject>();
      values->set("y", rt::Dynamic(receptor->y + 10));
      values->set("alpha", rt::Dynamic(1.0));
      brindlekit::TweenOptions options;
      options.ease = brindlekit::BkEase::circOut;
      options.startDelay = 0.5 + 0.2 * i;
      brindlekit::BkTween::tween(rt::Dynamic(receptor), rt::Dynamic(values), 1, options);
    }
    receptor->ID = i;
    if (player == 0) cpuStrums->add(receptor);
    if (player == 1) playerStrums->add(receptor);
    receptor->animation->play("static");
    receptor->set_x(receptor->x + 50 + (BkG::width / 2.0) * player);
    cpuStrums->walk([](brindlekit::BkBasic* member) { static_cast<BkSprite*>(member)->centerOffsets(); });
    strumLineNotes->add(receptor);
  }
}

void PlayState::startCountdown() {
  inCutscene = false;
  const bool heard = host::AudioDevice::instance().isAvailable() &&
                     host::Assets::exists(Paths::inst(SONG->song), host::AssetType::MUSIC);
  songStartLeadMs_ = heard ? host::AudioDevice::instance().outputLatencyMs() : 0;
  generateStaticArrows(0);
  generateStaticArrows(1);
  if (executeModchart && PlayModchart::open) {
    luaModchart = PlayModchart::open();
    if (luaModchart) luaModchart->executeState("start", {rt::Dynamic(SONG->song)});
    dropStoppedScript();
  }
  talking = false;
  startedCountdown = true;
  Conductor::songPosition = -(Conductor::crochet * 5);
  Conductor::clock.start(Conductor::songPosition, Conductor::hostNowMs());
  countdownTick_ = 0;

  startTimer = rt::make<brindlekit::BkTimer>();
  startTimer->start(Conductor::crochet / 1000, [this](brindlekit::BkTimer*) {
    if (tolp) tolp->dance();
    if (duv) duv->dance();
    if (zovrel) zovrel->playAnim("idle");
    static const char* const kPictures[] = {nullptr, "ready", "set", "go", nullptr};
    static const char* const kSounds[] = {"intro3", "intro2", "intro1", "introGo", nullptr};
    const int32_t tick = countdownTick_;
    if (tick >= 1 && tick <= 3) {
      auto picture = rt::make<BkSprite>();
      picture->loadGraphic(Paths::image(kPictures[tick]));
      picture->scrollFactor->set(0, 0);
      if (tick != 2) picture->updateHitbox();
      picture->screenCenter();
      add(picture);
      fadeCountdownPicture(*this, picture);
    }
    if (tick <= 3) BkG::sound->play(Paths::sound(kSounds[tick]), 0.6);
    ++countdownTick_;
  }, 5);
}

void PlayState::startSong() {
  startingSong = false;
  songStarted = true;
  previousFrameTime = BkG::game ? BkG::game->ticks : 0;
  lastReportedPlayheadPosition = 0;
  // Mixed from where the clock will be once it is heard: the clock goes on
  // from the count-in with the music, neither waiting for it nor ahead.
  const double startMs = std::max(0.0, Conductor::songPosition + songStartLeadMs_);
  if (!paused) {
    BkG::sound->playMusic(Paths::inst(SONG->song), 1, false);
    if (startMs > 0 && BkG::sound->music) BkG::sound->music->play(true, startMs);
  }
  if (BkG::sound->music) BkG::sound->music->onComplete = [this] { endSong(); };
  vocals->play(true, startMs);
  moveVoicesBesideMusic();
  songLength = BkG::sound->music ? BkG::sound->music->get_length() : 0;
  if (musicIsSilent()) {
    // No completion will ever come from a silent music: the clock runs on
    // and the song ends after its chart.
    songLength = silentSongEnd_;
    RT_TRACE("No playable instrumental for " + SONG->song + ": the song runs on its own clock and ends at " +
             rt::Dynamic::floatToString(silentSongEnd_) + " ms");
  }

  if (settings_.songPosition) {
    remove(songPosBG);
    remove(songPosBar);
    remove(songName);
    PlayHud::buildSongPosition(*this, songLength - 1000);
  }

  static const char* const kCheeringSongs[] = {"Zorrack", "Dimbaloo", "Bishel", "Tillow", "Sorvel Nice"};
  allowedToHeadbang = false;
  for (const char* name : kCheeringSongs) {
    if (curSong == name) allowedToHeadbang = true;
  }
  reportPresence(presenceDetails(), presenceState());
}

void PlayState::resyncVocals() {
  ++vocalResyncs_;
  vocals->pause();
  auto& music = BkG::sound->music;
  double voicesFrom = Conductor::songPosition;
  if (music) {
    music->play();
    // A seek, the one move of the clock that may go backwards.
    const double heard = heardMusicMs();
    if (!std::isnan(heard)) Conductor::songPosition = Conductor::clock.seek(heard, Conductor::hostNowMs());
    // The voices start where the music's mixer is, not where its sound is
    // heard (that is a device latency behind): mixed from the next mix on
    // beside the music, they are heard with it.
    if (!std::isnan(heard) && music->channel()) voicesFrom = music->channel()->mixPosition();
  }
  vocals->set_time(voicesFrom);
  vocals->play();
  moveVoicesBesideMusic();
  reportPresence(presenceDetails(), presenceState());
}

void PlayState::moveVoicesBesideMusic() {
  const auto& music = BkG::sound->music;
  // The voices' opening pieces are decoded before they play, while the
  // music goes on: started from where the music was, they would be heard
  // that long behind it.
  if (music && music->channel() && vocals->channel()) vocals->channel()->moveBeside(*music->channel());
}

bool PlayState::musicIsSilent() {
  const auto& music = BkG::sound ? BkG::sound->music : nullptr;
  return !music || !music->sound() || !(music->get_length() > 0);
}

void PlayState::endSilentSong() {
  if (!songStarted || silentSongEnded_ || Conductor::songPosition < silentSongEnd_ || !musicIsSilent()) return;
  // The last notes are still judged (hit, or missed once they pass) first.
  if (!unspawnNotes.empty() || notes->length > 0) return;
  silentSongEnded_ = true;
  endSong();
}

}  // namespace beatwick
