// The play's reactions to steps and beats, the end of the song, and pausing
// and resuming around the sub-states.
#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/tweens/misc/VarTween.h"
#include "brindlekit/addons/transition/BkTransitionableState.h"
#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "brindlekit/util/BkSort.h"
#include "display/media/SoundChannel.h"
#include "runtime/Error.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "source/stage/Character.h"
#include "source/song/ChartCheck.h"
#include "source/song/Conductor.h"
#include "source/online/DiscordClient.h"
#include "source/stage/HealthIcon.h"
#include "source/song/Highscore.h"
#include "source/shell/LoadingState.h"
#include "source/shell/Main.h"
#include "source/online/NGio.h"
#include "source/play/Note.h"
#include "source/shell/Paths.h"
#include "source/play/PlayScreens.h"
#include "source/play/PlayState.h"
#include "source/song/Ratings.h"
#include "source/settings/SaveValue.h"
#include "source/stage/Zovrel.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;

namespace {

std::string lowerDashed(const std::string& name) {
  std::string key = rt::StringTools::replace(name, " ", "-");
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  return key;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

void PlayState::stepHit() {
  MusicBeatState::stepHit();
  const auto& music = BkG::sound->music;
  // Only a playing music has a position to follow; a song whose music could
  // not load keeps its own clock. The clock follows the music, so the two
  // part only when the music jumps (a stall, an underrun): past 20 ms the
  // clock takes the music's position and the voices are put back beside it,
  // as they are when they drift that far from the music.
  if (musicOrVoicesOffClock()) resyncVocals();
  if (executeModchart && luaModchart) {
    luaModchart->setVar("curStep", rt::Dynamic(curStep));
    luaModchart->executeState("stepHit", {rt::Dynamic(curStep)});
  }
  if (music && !musicIsSilent()) songLength = music->get_length();
  // The playing texts, with the time left to the song's end.
  reportTimedPresence(std::string_view(presenceState()).substr(1));
}

bool PlayState::musicOrVoicesOffClock() const {
  const double heard = heardMusicMs();
  if (std::isnan(heard)) return false;
  // The clock as it stands at this moment, not at the last update's reading.
  if (std::abs(heard - Conductor::songTimeAt(Conductor::hostNowMs())) > kMostClockDriftMs) return true;
  return std::abs(voicesAheadOfMusicMs()) > kMostClockDriftMs;
}

double PlayState::voicesAheadOfMusicMs() const {
  const auto& music = BkG::sound->music;
  if (!vocals || !vocals->get_playing() || !music || !music->channel() || !vocals->channel()) return 0;
  // Like with like: both as their device hears them, read together.
  return vocals->channel()->heardAheadOf(*music->channel());
}

namespace {

// The list is in order from the last beat but for the notes spawned since,
// which go from the end towards the front: an insertion sort (stable, in
// place) moves only those and, unlike the group's merge sort, needs no
// buffer, so a beat allocates nothing.
void sortNotesByY(PlayState::NoteGroup& notes, int32_t order) {
  if (!notes.members) return;
  auto& slots = *notes.members;
  const auto before = [order](const rt::Ref<brindlekit::BkBasic>& a, const rt::Ref<brindlekit::BkBasic>& b) {
    if (!a || !b) return false;  // empty slots keep their places
    return brindlekit::BkSort::byValues(order, static_cast<Note*>(a.get())->y, static_cast<Note*>(b.get())->y) < 0;
  };
  for (size_t i = 1; i < slots.size(); ++i) {
    if (!before(slots[i], slots[i - 1])) continue;
    rt::Ref<brindlekit::BkBasic> moving = std::move(slots[i]);
    size_t j = i;
    for (; j > 0 && before(moving, slots[j - 1]); --j) slots[j] = std::move(slots[j - 1]);
    slots[j] = std::move(moving);
  }
}

}  // namespace

void PlayState::beatHit() {
  MusicBeatState::beatHit();
  // The notes move between updates, not between the beats of one: sorted once.
  if (generatedMusic && !notesSortedThisUpdate_) {
    notesSortedThisUpdate_ = true;
    const int32_t order = settings_.downscroll ? brindlekit::BkSort::ASCENDING : brindlekit::BkSort::DESCENDING;
    sortNotesByY(*notes, order);
  }
  if (executeModchart && luaModchart) {
    luaModchart->setVar("curBeat", rt::Dynamic(curBeat));
    luaModchart->executeState("beatHit", {rt::Dynamic(curBeat)});
  }
  if (curSong == "Wobbet" && tolp && tolp->curCharacter == "duv") {
    const char* dance = curBeat % 2 == 1 ? "danceLeft" : "danceRight";
    if (tolp->animOffsets.count(dance)) tolp->playAnim(dance);
  }
  const int32_t index = curStep / 16;
  if (SONG && index >= 0 && index < static_cast<int32_t>(SONG->notes.size())) {
    const Section& section = SONG->notes[static_cast<size_t>(index)];
    if (section.changeBPM && section.bpm) Conductor::changeBPM(*section.bpm);
    if (section.mustHitSection && tolp && tolp->curCharacter != "duv") tolp->dance();
  }
  // The wave effect takes the beat length in milliseconds as its time step.
  if (wiggleShit) wiggleShit->update(Conductor::crochet);

  auto pulse = [this] {
    BkG::camera->set_zoom(BkG::camera->zoom + 0.015);
    camHUD->set_zoom(camHUD->zoom + 0.03);
  };
  if (lower(curSong) == "nalva" && curBeat >= 168 && curBeat < 200 && camZooming && BkG::camera->zoom < 1.35) pulse();
  if (camZooming && BkG::camera->zoom < 1.35 && curBeat % 4 == 0) pulse();

  for (HealthIcon* icon : {iconP1.get(), iconP2.get()}) {
    icon->setGraphicSize(static_cast<int32_t>(icon->width + 30));
    icon->updateHitbox();
  }
  if (duvSpeed > 0 && curBeat % duvSpeed == 0 && duv) duv->dance();
  if (zovrel && !zovrel->currentAnimStartsWith("sing")) zovrel->playAnim("idle");
  if (curBeat % 8 == 7 && curSong == "Dimbaloo" && zovrel) zovrel->playAnim("hey", true);
  if (curBeat % 16 == 15 && SONG && SONG->song == "Wobbet" && tolp && tolp->curCharacter == "duv" && curBeat > 16 &&
      curBeat < 48) {
    zovrel->playAnim("hey", true);
    tolp->playAnim("cheer", true);
  }
}

void PlayState::endSong() {
  if (!loadRep) {
    rep->SaveReplay(saveNotes, *SONG, storyDifficulty);
  } else {
    // The replay is over: its settings and its mode end with it.
    restorePlayerSettings();
    loadRep = false;
  }
  if (SaveValue::number("fpsCap") > 290) {
    if (Main* root = Main::current()) root->setFPSCap(290);
  }
  if (luaModchart) {
    luaModchart->die();
    luaModchart = nullptr;
  }
  canPause = false;
  if (BkG::sound->music) BkG::sound->music->set_volume(0);
  vocals->set_volume(0);
  if (SONG->validScore) Highscore::saveScore(rt::StringTools::replace(SONG->song, " ", "-"), songScore, storyDifficulty);

  if (!isStoryMode) {
    RT_TRACE("WENT BACK TO FREEPLAY??");
    BkG::switchState(PlayScreens::menuOrFirstScreen(false));
    return;
  }
  campaignScore += songScore;
  if (!storyPlaylist.empty()) storyPlaylist.erase(storyPlaylist.begin());
  if (storyPlaylist.empty()) {
    endWeek();
  } else {
    nextStorySong();
  }
}

void PlayState::nextStorySong() {
  const std::string suffix = storyDifficulty == 0 ? "-easy" : storyDifficulty == 2 ? "-hard" : "";
  const std::string next = lowerDashed(storyPlaylist.front());
  RT_TRACE("LOADING NEXT SONG");
  RT_TRACE(next + suffix);
  if (lowerDashed(SONG->song) == "tillow") {
    // One black texel stretched over three screens a side: the same pixels
    // as a picture that size, without uploading 33 MB while the song ends.
    auto black = rt::make<BkSprite>(-BkG::width * BkG::camera->zoom, -BkG::height * BkG::camera->zoom);
    black->makeGraphic(1, 1, 0xFF000000u);
    black->setGraphicSize(BkG::width * 3, BkG::height * 3);
    black->updateHitbox();
    black->scrollFactor->set(0, 0);
    add(black);
    camHUD->set_visible(false);
    BkG::sound->play(Paths::sound("Lights_Shut_off"));
  }
  brindlekit::BkTransitionableState::skipNextTransIn = true;
  brindlekit::BkTransitionableState::skipNextTransOut = true;
  prevCamFollow = camFollow;
  try {
    rt::Ref<Song> nextChart = Song::loadFromJson(next + suffix, storyPlaylist.front());
    ChartCheck::requirePlayable(*nextChart);
    SONG = nextChart;
    prepareTracks(*SONG);
  } catch (const rt::Error& error) {
    // The week cannot go on with a chart that is refused: back to the menu.
    RT_TRACE("Cannot start the week's next song \"" + storyPlaylist.front() + "\": " + error.message());
    BkG::switchState(PlayScreens::menuOrFirstScreen(true));
    return;
  }
  if (BkG::sound->music) BkG::sound->music->stop();
  LoadingState::loadAndSwitchState(rt::make<PlayState>(), false, storyWeek);
}

void PlayState::endWeek() {
  if (lower(curSong) == "jibbet-lomber" && PlayScreens::video) {
    BkG::switchState(PlayScreens::video("assets/videos/varno/varno.webm", PlayScreens::menuOrFirstScreen(true)));
    return;
  }
  BkG::sound->playMusic(Paths::music("plunkyMenu"));
  transIn = brindlekit::BkTransitionableState::defaultTransIn;
  transOut = brindlekit::BkTransitionableState::defaultTransOut;
  BkG::switchState(PlayScreens::menuOrFirstScreen(true));
  if (luaModchart) {
    luaModchart->die();
    luaModchart = nullptr;
  }
  if (SONG->validScore) {
    NGio::unlockMedal(weekMedalId);
    Highscore::saveWeekScore(storyWeek, campaignScore, storyDifficulty);
  }
  if (PlayScreens::unlockWeek) PlayScreens::unlockWeek(storyWeek);
  BkG::save->flush();
}

void PlayState::openSubState(const rt::Ref<brindlekit::BkSubState>& subState) {
  if (paused) {
    // The time under the sub-state is no song time, for a count-in either.
    Conductor::clock.hold();
    if (BkG::sound->music) {
      BkG::sound->music->pause();
      vocals->pause();
    }
    DiscordClient::changePresence("PAUSED on " + SONG->song + " (" + storyDifficultyText + ") " +
                                      Ratings::GenerateLetterRank(accuracy, judgementCounts()),
                                  std::string_view(presenceState()).substr(1), iconRPC);
    if (startTimer && !startTimer->finished) startTimer->active = false;
  }
  MusicBeatState::openSubState(subState);
}

void PlayState::closeSubState() {
  if (paused) {
    if (BkG::sound->music && !startingSong) resyncVocals();
    if (startTimer && !startTimer->finished) startTimer->active = true;
    paused = false;
    if (startTimer && startTimer->finished) {
      // Back in the song: timed like every presence while it plays.
      reportTimedPresence(presenceState());
    } else {
      reportPresence(detailsText, SONG->song + " (" + storyDifficultyText + ") " +
                                      Ratings::GenerateLetterRank(accuracy, judgementCounts()));
    }
  }
  MusicBeatState::closeSubState();
}

}  // namespace beatwick
