// Every field and static of the play by name, for the Lua bridge and the
// health bar (which follows `health` by name).
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/DynamicArray.h"
#include "source/play/Note.h"
#include "source/play/PlayState.h"
#include "source/stage/Character.h"
#include "source/stage/HealthIcon.h"
#include "source/stage/Zovrel.h"

namespace beatwick {

namespace {

template <class T>
rt::Dynamic ref(const rt::Ref<T>& object) {
  return object ? rt::Dynamic(rt::Ref<rt::Object>(object)) : rt::Dynamic();
}

rt::Dynamic stringArray(const std::vector<std::string>& items) {
  auto array = rt::make<rt::DynamicArray>();
  for (const auto& item : items) array->push(rt::Dynamic(item));
  return rt::Dynamic(array);
}

PlayState& play(rt::Object& o) { return static_cast<PlayState&>(o); }

// Statics whose values are objects or lists, read through a getter.
rt::Dynamic static_instance() { return PlayState::instance ? rt::Dynamic(rt::Ref<rt::Object>(PlayState::instance)) : rt::Dynamic(); }
rt::Dynamic static_SONG() { return ref(PlayState::SONG); }
rt::Dynamic static_storyPlaylist() { return stringArray(PlayState::storyPlaylist); }
rt::Dynamic static_songPosBG() { return ref(PlayState::songPosBG); }
rt::Dynamic static_songPosBar() { return ref(PlayState::songPosBar); }
rt::Dynamic static_rep() { return ref(PlayState::rep); }
rt::Dynamic static_tolp() { return ref(PlayState::tolp); }
rt::Dynamic static_duv() { return ref(PlayState::duv); }
rt::Dynamic static_zovrel() { return ref(PlayState::zovrel); }
rt::Dynamic static_prevCamFollow() { return ref(PlayState::prevCamFollow); }
rt::Dynamic static_strumLineNotes() { return ref(PlayState::strumLineNotes); }
rt::Dynamic static_playerStrums() { return ref(PlayState::playerStrums); }
rt::Dynamic static_cpuStrums() { return ref(PlayState::cpuStrums); }
rt::Dynamic static_daPixelZoom() { return rt::Dynamic(PlayState::daPixelZoom); }
rt::Dynamic static_luaModchart() { return ref(PlayState::luaModchart); }

}  // namespace

void PlayState::registerClass() {
  if (rt::ClassRegistry::instance().classOf<PlayState>() != nullptr) return;
  brindlekit::BkState::registerClass();
  Note::registerClass();
  using P = PlayState;
  rt::ClassBuilder<P, brindlekit::BkState>("PlayState")
      .factory([](rt::Args) -> rt::Ref<rt::Object> { return rt::make<PlayState>(); })
      .staticAccessor<&static_instance>("instance")
      .staticField<&P::curStage>("curStage")
      .staticAccessor<&static_SONG>("SONG")
      .staticField<&P::isStoryMode>("isStoryMode")
      .staticField<&P::storyWeek>("storyWeek")
      .staticAccessor<&static_storyPlaylist>("storyPlaylist")
      .staticField<&P::storyDifficulty>("storyDifficulty")
      .staticField<&P::weekSong>("weekSong")
      .staticField<&P::shits>("shits")
      .staticField<&P::bads>("bads")
      .staticField<&P::goods>("goods")
      .staticField<&P::sicks>("sicks")
      .staticAccessor<&static_songPosBG>("songPosBG")
      .staticAccessor<&static_songPosBar>("songPosBar")
      .staticAccessor<&static_rep>("rep")
      .staticField<&P::loadRep>("loadRep")
      .staticAccessor<&static_tolp>("tolp")
      .staticAccessor<&static_duv>("duv")
      .staticAccessor<&static_zovrel>("zovrel")
      .staticAccessor<&static_prevCamFollow>("prevCamFollow")
      .staticAccessor<&static_strumLineNotes>("strumLineNotes")
      .staticAccessor<&static_playerStrums>("playerStrums")
      .staticAccessor<&static_cpuStrums>("cpuStrums")
      .staticField<&P::misses>("misses")
      .staticField<&P::offsetTesting>("offsetTesting")
      .staticField<&P::campaignScore>("campaignScore")
      .staticAccessor<&static_daPixelZoom>("daPixelZoom")
      .staticField<&P::theFunne>("theFunne")
      .staticField<&P::repPresses>("repPresses")
      .staticField<&P::repReleases>("repReleases")
      .staticField<&P::timeCurrently>("timeCurrently")
      .staticField<&P::timeCurrentlyR>("timeCurrentlyR")
      .staticField<&P::songOffset>("songOffset")
      .staticAccessor<&static_luaModchart>("luaModchart")
      .staticField<&P::songRate>("songRate")
      .field<&P::songLength>("songLength")
      .accessor("vestoEngineWatermark", [](rt::Object& o) { return ref(play(o).vestoEngineWatermark); })
      .field<&P::storyDifficultyText>("storyDifficultyText")
      .field<&P::iconRPC>("iconRPC")
      .field<&P::detailsText>("detailsText")
      .field<&P::detailsPausedText>("detailsPausedText")
      .accessor("vocals", [](rt::Object& o) { return ref(play(o).vocals); })
      .accessor("notes", [](rt::Object& o) { return ref(play(o).notes); })
      .accessor("strumLine", [](rt::Object& o) { return ref(play(o).strumLine); })
      .field<&P::curSection>("curSection")
      .accessor("camFollow", [](rt::Object& o) { return ref(play(o).camFollow); })
      .field<&P::camZooming>("camZooming")
      .field<&P::curSong>("curSong")
      .field<&P::duvSpeed>("duvSpeed")
      .field<&P::health>("health")
      .field<&P::combo>("combo")
      .field<&P::accuracy>("accuracy")
      .field<&P::accuracyDefault>("accuracyDefault")
      .field<&P::totalNotesHit>("totalNotesHit")
      .field<&P::totalNotesHitDefault>("totalNotesHitDefault")
      .field<&P::totalPlayed>("totalPlayed")
      .field<&P::ss>("ss")
      .accessor("healthBarBG", [](rt::Object& o) { return ref(play(o).healthBarBG); })
      .accessor("healthBar", [](rt::Object& o) { return ref(play(o).healthBar); })
      .field<&P::songPositionBar>("songPositionBar")
      .field<&P::generatedMusic>("generatedMusic")
      .field<&P::startingSong>("startingSong")
      .accessor("iconP1", [](rt::Object& o) { return ref(play(o).iconP1); })
      .accessor("iconP2", [](rt::Object& o) { return ref(play(o).iconP2); })
      .accessor("camHUD", [](rt::Object& o) { return ref(play(o).camHUD); })
      .accessor("camGame", [](rt::Object& o) { return ref(play(o).camGame); })
      .accessor("dialogue", [](rt::Object& o) { return stringArray(play(o).dialogue); })
      .accessor("songName", [](rt::Object& o) { return ref(play(o).songName); })
      .accessor("varno", [](rt::Object& o) { return ref(play(o).varno); })
      .field<&P::talking>("talking")
      .field<&P::songScore>("songScore")
      .field<&P::songScoreDef>("songScoreDef")
      .accessor("scoreTxt", [](rt::Object& o) { return ref(play(o).scoreTxt); })
      .accessor("replayTxt", [](rt::Object& o) { return ref(play(o).replayTxt); })
      .field<&P::defaultCamZoom>("defaultCamZoom")
      .field<&P::inCutscene>("inCutscene")
      .field<&P::triggeredAlready>("triggeredAlready")
      .field<&P::allowedToHeadbang>("allowedToHeadbang")
      .accessor("botPlayState", [](rt::Object& o) { return ref(play(o).botPlayState); })
      .field<&P::executeModchart>("executeModchart")
      .accessor("startTimer", [](rt::Object& o) { return ref(play(o).startTimer); })
      .field<&P::perfectMode>("perfectMode")
      .field<&P::previousFrameTime>("previousFrameTime")
      .field<&P::lastReportedPlayheadPosition>("lastReportedPlayheadPosition")
      .field<&P::songTime>("songTime")
      .field<&P::songStarted>("songStarted")
      .field<&P::paused>("paused")
      .field<&P::startedCountdown>("startedCountdown")
      .field<&P::canPause>("canPause")
      .field<&P::nps>("nps")
      .field<&P::maxNPS>("maxNPS")
      .field<&P::timeShown>("timeShown")
      .accessor("currentTimingShown", [](rt::Object& o) { return ref(play(o).currentTimingShown); })
      .field<&P::mashing>("mashing")
      .field<&P::mashViolations>("mashViolations")
      .method("addObject", [](P& p, rt::Args a) {
        if (!a.empty() && a[0].isInstance()) {
          if (auto basic = rt::dynamicCast<brindlekit::BkBasic>(a[0].asInstance())) p.addObject(basic);
        }
        return rt::Dynamic();
      })
      .method("removeObject", [](P& p, rt::Args a) {
        if (!a.empty() && a[0].isInstance()) {
          if (auto basic = rt::dynamicCast<brindlekit::BkBasic>(a[0].asInstance())) p.removeObject(basic);
        }
        return rt::Dynamic();
      });
}

}  // namespace beatwick
