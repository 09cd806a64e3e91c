// The play's per-frame step: modchart feed, notes per second, debug keys,
// beats, HUD, music clock, camera, death, spawning and scrolling the notes,
// and last the player's input.
#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/input/BkInputState.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/math/BkMath.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRandom.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "display/media/SoundChannel.h"
#include "runtime/Trace.h"
#include "source/online/DiscordClient.h"
#include "source/play/Note.h"
#include "source/play/PlayScreens.h"
#include "source/play/PlayState.h"
#include "source/song/Conductor.h"
#include "source/song/Ratings.h"
#include "source/stage/Character.h"
#include "source/stage/HealthIcon.h"
#include "source/stage/Zovrel.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;

namespace {

constexpr int32_t kKeyEnter = 13;
constexpr int32_t kKeyOne = 49;
constexpr int32_t kKeySeven = 55;
constexpr int32_t kKeyNine = 57;
constexpr int32_t kKeyR = 82;

bool justPressed(int32_t key) {
  return BkG::keys && BkG::keys->checkStatus(key, brindlekit::BkInputStates::JUST_PRESSED);
}

bool animIs(const BkSprite& sprite, std::string_view name) {
  const auto& current = sprite.animation->get_curAnim();
  return current && current->name && *current->name == name;
}

// A script value read as a number: absent or not a number reads as 0.
double scriptNumber(const rt::Dynamic& value) { return value.isNumber() ? value.toFloat() : 0; }

const Section* sectionAt(int32_t index) {
  const auto& song = PlayState::SONG;
  if (!song || index < 0 || index >= static_cast<int32_t>(song->notes.size())) return nullptr;
  return &song->notes[static_cast<size_t>(index)];
}

}  // namespace

void PlayState::update(double elapsed) {
  notesSortedThisUpdate_ = false;
  settings_ = PlaySettings::read();
  warmNextPopUpPiece();
  perfectMode = false;
  if (settings_.botplay && justPressed(kKeyOne)) camHUD->set_visible(!camHUD->visible);
  dropStoppedScript();
  if (executeModchart && luaModchart && songStarted) feedModchart(elapsed);
  countNotesPerSecond();
  handleDebugKeys();

  MusicBeatState::update(elapsed);
  fadePopUps(elapsed);

  updateScoreLine();

  // ENTER and R always; the player's bound PAUSE and RESET as well (START
  // and Y on a pad, the rebound reset key).
  const rt::Ref<Controls> controls = get_controls();
  if ((justPressed(kKeyEnter) || (controls && controls->PAUSE())) && startedCountdown && canPause) {
    pause();
    return;
  }
  if (justPressed(kKeySeven) && PlayScreens::chartEditor) {
    DiscordClient::changePresence("Chart Editor", std::nullopt, std::nullopt, true);
    restorePlayerSettings();
    BkG::switchState(PlayScreens::chartEditor());
    if (luaModchart) {
      luaModchart->die();
      luaModchart = nullptr;
    }
  }

  updateHealthIcons();
  advanceClock();
  runSectionEvents();
  easeZoom();
  runSongEvents();

  if (health <= 0 || (settings_.resetButton && (justPressed(kKeyR) || (controls && controls->RESET())))) {
    die();
    return;
  }

  spawnNotes();
  if (generatedMusic) stepNotes();
  if (settings_.cpuStrums) resetOpponentReceptors();
  if (!inCutscene) keyShit();
  endSilentSong();
}

void PlayState::feedModchart(double elapsed) {
  luaModchart->setVar("songPos", rt::Dynamic(Conductor::songPosition));
  luaModchart->setVar("hudZoom", rt::Dynamic(camHUD->zoom));
  luaModchart->setVar("cameraZoom", rt::Dynamic(BkG::camera->zoom));
  luaModchart->executeState("update", {rt::Dynamic(elapsed)});
  // Stopped in this very call: its globals are gone, so nothing is read back.
  if (!luaModchart->isOpen()) {
    dropStoppedScript();
    return;
  }
  BkG::camera->set_angle(scriptNumber(luaModchart->getVar("cameraAngle", "float")));
  camHUD->set_angle(scriptNumber(luaModchart->getVar("camHudAngle", "float")));

  const bool onlyStrums = PlayModchart::isTrue(luaModchart->getVar("showOnlyStrums", "bool"));
  for (BkSprite* element : {static_cast<BkSprite*>(healthBarBG.get()), static_cast<BkSprite*>(vestoEngineWatermark.get()),
                            static_cast<BkSprite*>(healthBar.get()), static_cast<BkSprite*>(iconP1.get()),
                            static_cast<BkSprite*>(iconP2.get()), static_cast<BkSprite*>(scoreTxt.get())}) {
    element->set_visible(!onlyStrums);
  }
  const bool opponentVisible = PlayModchart::isTrue(luaModchart->getVar("strumLine1Visible", "bool"));
  const bool playerVisible = PlayModchart::isTrue(luaModchart->getVar("strumLine2Visible", "bool"));
  for (int32_t i = 0; i < 4; ++i) {
    if (auto* receptor = strumLineNotes->at(i)) receptor->set_visible(opponentVisible);
    if (auto* receptor = playerStrums->at(i)) receptor->set_visible(playerVisible);
  }
}

void PlayState::dropStoppedScript() {
  if (!luaModchart || luaModchart->isOpen()) return;
  luaModchart = nullptr;
  takeBackFromScript();
}

void PlayState::takeBackFromScript() {
  for (BkSprite* element : {static_cast<BkSprite*>(healthBarBG.get()), static_cast<BkSprite*>(vestoEngineWatermark.get()),
                            static_cast<BkSprite*>(healthBar.get()), static_cast<BkSprite*>(iconP1.get()),
                            static_cast<BkSprite*>(iconP2.get()), static_cast<BkSprite*>(scoreTxt.get())}) {
    if (element) element->set_visible(true);
  }
  if (strumLineNotes) strumLineNotes->forEach([](BkSprite* receptor) { receptor->set_visible(true); });
  if (notes) notes->forEach([](Note* note) { note->modifiedByLua = false; });
}

void PlayState::showScriptFailure(const std::string& what, const std::string& reason) {
  if (scriptFailureShown_ || !scriptNotice) return;
  scriptFailureShown_ = true;
  scriptNotice->show(what, reason);
  placeScriptNotice();
}

void PlayState::countNotesPerSecond() {
  const auto now = Clock::now();
  auto recent = notesHitArray.begin();
  while (recent != notesHitArray.end() && *recent + std::chrono::milliseconds(1000) < now) ++recent;
  notesHitArray.erase(notesHitArray.begin(), recent);
  nps = static_cast<int32_t>(notesHitArray.size());
  if (nps > maxNPS) maxNPS = nps;
}

void PlayState::updateScoreLine() {
  const ScoreLineInputs inputs{settings_.accuracyDisplay, settings_.botplay, settings_.npsDisplay,
                               Conductor::safeFrames,      songScore,          songScoreDef,
                               nps,                        maxNPS,             accuracy,
                               judgementCounts()};
  if (scoreLineInputs_ == inputs) return;
  // The first line is the one the HUD starts with; any later one may be longer.
  if (scoreLineInputs_) finishPopUpWarming();
  scoreLineInputs_ = inputs;
  scoreTxt->set_text(scoreLineText(inputs));
}

std::string PlayState::scoreLineText(const ScoreLineInputs& inputs) {
  if (!inputs.accuracyDisplay) return "Score: " + std::to_string(inputs.score);
  return Ratings::CalculateRanking(inputs.score, inputs.scoreDef, inputs.nps, inputs.maxNps, inputs.accuracy,
                                   inputs.counts);
}

PlayState::ScoreLineInputs PlayState::widestScoreLine() const {
  // Every count of the widest line has the digits of a count of all the
  // chart's notes (a negative score, the mash misses counted ten times over),
  // with the longest rank label.
  const int32_t notes = static_cast<int32_t>(std::clamp<size_t>(unspawnNotes.size(), 1, 1'000'000));
  ScoreLineInputs widest;
  widest.accuracyDisplay = settings_.accuracyDisplay;
  widest.botplay = settings_.botplay;
  widest.npsDisplay = settings_.npsDisplay;
  widest.safeFrames = Conductor::safeFrames;
  widest.score = widest.scoreDef = -notes * 350;
  widest.nps = widest.maxNps = notes;
  widest.accuracy = 99.999;
  widest.counts = JudgementCounts{notes * 10, notes, notes, notes};
  return widest;
}

void PlayState::warmScoreLine(const ScoreLineInputs& widest) {
  const std::string shown = scoreTxt->text;
  scoreTxt->set_text(scoreLineText(widest));
  scoreTxt->regenGraphic();
  scoreTxt->set_text(shown);
  scoreTxt->regenGraphic();
}

void PlayState::handleDebugKeys() {
  if (!justPressed(kKeyNine) || !iconP1) return;
  if (animIs(*iconP1, "zov-old")) {
    iconP1->animation->play(SONG->player1.value_or("zov"));
  } else {
    iconP1->animation->play("zov-old");
  }
}

void PlayState::pause() {
  if (!PlayScreens::pauseMenu && !PlayScreens::alternativePause) return;
  persistentUpdate = false;
  persistentDraw = true;
  paused = true;
  if (PlayScreens::alternativePause && BkG::random->float_(0, 100) < 0.1) {
    RT_TRACE("ZABBIT MAN EASTER EGG");
    BkG::switchState(PlayScreens::alternativePause());
    return;
  }
  if (!PlayScreens::pauseMenu) return;
  auto position = zovrel->getScreenPosition();
  openSubState(PlayScreens::pauseMenu(position->x(), position->y()));
  position->put();
}

void PlayState::updateHealthIcons() {
  for (HealthIcon* icon : {iconP1.get(), iconP2.get()}) {
    icon->setGraphicSize(static_cast<int32_t>(150 + (icon->width - 150) * 0.5));
    icon->updateHitbox();
  }
  const double percent = healthBar->get_percent();
  const double p = brindlekit::BkMath::remapToRange(percent, 0, 100, 100, 0) * 0.01;
  iconP1->set_x(healthBar->x + healthBar->width * p - 26);
  iconP2->set_x(healthBar->x + healthBar->width * p - (iconP2->width - 26));
  if (health > 2) health = 2;
  if (auto& anim = iconP1->animation->get_curAnim()) anim->set_curFrame(percent < 20 ? 1 : 0);
  if (auto& anim = iconP2->animation->get_curAnim()) anim->set_curFrame(percent > 80 ? 1 : 0);
}

void PlayState::advanceClock() {
  if (startingSong) {
    if (!startedCountdown) return;
    runClockFree();
    // The music starts a device latency before its first moment is due, so
    // that it is heard on time.
    if (Conductor::songPosition >= -songStartLeadMs_) startSong();
    return;
  }
  // The music's heard position when it plays; its own clock otherwise (a
  // song without audio, or music that could not start).
  const double heard = heardMusicMs();
  if (std::isnan(heard)) {
    runClockFree();
  } else {
    adoptOutsidePosition();
    Conductor::songPosition = Conductor::clock.follow(heard, Conductor::hostNowMs());
  }
  songPositionBar = Conductor::songPosition;
  if (paused) return;
  const int32_t ticks = BkG::game ? BkG::game->ticks : 0;
  songTime += ticks - previousFrameTime;
  previousFrameTime = ticks;
  if (Conductor::lastSongPos != Conductor::songPosition) {
    songTime = (songTime + Conductor::songPosition) / 2;
    Conductor::lastSongPos = Conductor::songPosition;
  }
}

void PlayState::draw() {
  // The music's clock dates the device's steps by the reads that came
  // soonest after them: a read at another moment of the frame than the
  // update's doubles its chances of one (what it returns is the update's
  // to take).
  if (songStarted) heardMusicMs();
  MusicBeatState::draw();
}

void PlayState::runClockFree() {
  adoptOutsidePosition();
  Conductor::songPosition = Conductor::clock.runFree(Conductor::hostNowMs(), BkG::elapsed * 1000);
}

void PlayState::adoptOutsidePosition() {
  // A position written from outside (a script, the count-in's start) is
  // where the clock goes on from.
  if (Conductor::clock.position() != Conductor::songPosition) {
    Conductor::clock.start(Conductor::songPosition, Conductor::hostNowMs());
  }
}

double PlayState::heardMusicMs() {
  const auto& music = BkG::sound ? BkG::sound->music : nullptr;
  if (!music || !music->get_playing() || musicIsSilent()) return SongClock::kNoTime;
  // Read now rather than at the step's start, so that the position and the
  // host time it is taken at belong together.
  return music->channel() ? music->channel()->position() : music->get_time();
}

void PlayState::runSectionEvents() {
  if (!generatedMusic) return;
  const Section* section = sectionAt(curStep / 16);
  if (!section) return;
  if (allowedToHeadbang) cheer();
  if (luaModchart) luaModchart->setVar("mustHit", rt::Dynamic(section->mustHitSection));
  if (!section->mustHitSection) {
    cameraToOpponent();
  } else {
    cameraToPlayer();
  }
}

void PlayState::cheer() {
  if (!duv || !(animIs(*duv, "danceLeft") || animIs(*duv, "danceRight") || animIs(*duv, "idle"))) return;
  const int32_t beat = curBeat;
  bool considered = false;
  bool test = false;
  if (curSong == "Sorvel Nice") {
    considered = beat < 250 && beat != 184 && beat != 216;
    test = beat % 16 == 8;
  } else if (curSong == "Dimbaloo") {
    considered = beat >= 6 && beat <= 129;
    test = beat % 8 == 7;
  } else if (curSong == "Zorrack") {
    considered = beat >= 31 && beat <= 189 && !(beat >= 90 && beat <= 128);
    test = beat % 4 == 2;
  } else if (curSong == "Bishel") {
    considered = beat < 170 && (beat < 65 || (beat >= 131 && beat <= 144));
    test = beat % 16 == 15;
  } else if (curSong == "Tillow") {
    considered = beat >= 11 && beat <= 219 && beat != 111;
    test = beat % 8 == 7;
  }
  if (!considered) return;
  if (test && !triggeredAlready) {
    duv->playAnim("cheer");
    triggeredAlready = true;
  } else if (!test) {
    triggeredAlready = false;
  }
}

void PlayState::cameraToOpponent() {
  auto mid = tolp->getMidpoint();
  const double midX = mid->x();
  const double midY = mid->y();
  mid->put();
  if (camFollow->x == midX + 150) return;
  double offX = 0;
  double offY = 0;
  if (luaModchart) {
    offX = std::trunc(scriptNumber(luaModchart->getVar("followXOffset", "float")));
    offY = std::trunc(scriptNumber(luaModchart->getVar("followYOffset", "float")));
  }
  camFollow->setPosition(midX + 150 + offX, midY - 100 + offY);
  if (luaModchart) luaModchart->executeState("playerTwoTurn", {});
  if (tolp->curCharacter == "tibba") camFollow->set_y(midY);
  if (tolp->curCharacter == "ostrel" || tolp->curCharacter == "ostrel-angry") {
    camFollow->set_y(midY - 430);
    camFollow->set_x(midX - 100);
  }
  if (tolp->curCharacter == "tibba") vocals->set_volume(1);
}

void PlayState::cameraToPlayer() {
  auto mid = zovrel->getMidpoint();
  const double midX = mid->x();
  const double midY = mid->y();
  mid->put();
  if (camFollow->x == midX - 100) return;
  double offX = 0;
  double offY = 0;
  if (luaModchart) {
    offX = std::trunc(scriptNumber(luaModchart->getVar("followXOffset", "float")));
    offY = std::trunc(scriptNumber(luaModchart->getVar("followYOffset", "float")));
  }
  camFollow->setPosition(midX - 100 + offX, midY - 100 + offY);
  if (luaModchart) luaModchart->executeState("playerOneTurn", {});
}

void PlayState::easeZoom() {
  if (!camZooming) return;
  BkG::camera->set_zoom(defaultCamZoom + (BkG::camera->zoom - defaultCamZoom) * 0.95);
  camHUD->set_zoom(1 + (camHUD->zoom - 1) * 0.95);
}

void PlayState::runSongEvents() {
  if (curSong == "Plinket") {
    if (curBeat == 16) {
      camZooming = true;
      duvSpeed = 2;
    } else if (curBeat == 48 || curBeat == 112) {
      duvSpeed = 1;
    } else if (curBeat == 80) {
      duvSpeed = 2;
    }
  } else if (curSong == "Dimbaloo" && curBeat >= 128 && curBeat <= 130) {
    vocals->set_volume(0);
  }
}

void PlayState::die() {
  zovrel->stunned = true;
  persistentUpdate = false;
  persistentDraw = false;
  paused = true;
  // A lost song is over for the script too: no hook or tween of it runs under the game-over screen.
  PlayModchart::close(luaModchart);
  vocals->stop();
  if (BkG::sound->music) BkG::sound->music->stop();
  DiscordClient::changePresence("GAME OVER -- " + SONG->song + " (" + storyDifficultyText + ") " +
                                    Ratings::GenerateLetterRank(accuracy, judgementCounts()),
                                presenceState(), iconRPC);
  if (PlayScreens::gameOver) {
    auto position = zovrel->getScreenPosition();
    openSubState(PlayScreens::gameOver(position->x(), position->y()));
    position->put();
    return;
  }
  // Without a game-over screen a lost song leads back to the menu.
  restorePlayerSettings();
  loadRep = false;
  BkG::switchState(PlayScreens::menuOrFirstScreen(isStoryMode));
}

void PlayState::spawnNotes() {
  // Every note due in this update is spawned now: a burst of notes (a chord,
  // or a jump of the clock) must not trickle in one per frame.
  while (!unspawnNotes.empty() && unspawnNotes.back()->strumTime - Conductor::songPosition < kSpawnAheadMs) {
    notes->add(unspawnNotes.back());
    unspawnNotes.pop_back();
  }
}

void PlayState::stepNotes() {
  frameSpeed_ = settings_.roundedNoteSpeed(SONG.get());
  // The walk goes by index over the live group; a note that leaves the group
  // closes the gap, so the index stays put and the next note is still visited.
  for (walkIndex_ = 0; walkIndex_ < notes->length;) {
    rt::Ref<Note> note = rt::Ref<Note>(notes->at(walkIndex_));
    if (!note || !note->exists || !note->alive) {
      ++walkIndex_;
      continue;
    }
    // The clock moved after the notes' own update: every note is placed,
    // played and later judged on the clock of this update, so a press is
    // hit and rated on one clock and an opponent's note sings on time.
    note->updateHitState();
    if (stepNote(*note)) ++walkIndex_;
  }
  walkIndex_ = -1;
}

void PlayState::resetOpponentReceptors() {
  cpuStrums->walk([](brindlekit::BkBasic* member) {
    auto* receptor = static_cast<BkSprite*>(member);
    if (receptor->animation->get_finished()) {
      receptor->animation->play("static");
      receptor->centerOffsets();
    }
  });
}

}  // namespace beatwick
