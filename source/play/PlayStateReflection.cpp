// Every field and static of the play by name, for the Lua bridge and the
// health bar (which follows `health` by name).
#include <chrono>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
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

template <class T>
rt::Dynamic refArray(const std::vector<rt::Ref<T>>& items) {
  auto array = rt::make<rt::DynamicArray>();
  for (const auto& item : items) array->push(ref(item));
  return rt::Dynamic(array);
}

rt::Dynamic numberArray(const std::vector<double>& items) {
  auto array = rt::make<rt::DynamicArray>();
  for (double item : items) array->push(rt::Dynamic(item));
  return rt::Dynamic(array);
}

// A hit time as milliseconds on the clock the play measures them with.
rt::Dynamic hitTimes(const std::vector<PlayState::Clock::time_point>& times) {
  auto array = rt::make<rt::DynamicArray>();
  for (const auto& time : times) {
    array->push(rt::Dynamic(std::chrono::duration<double, std::milli>(time.time_since_epoch()).count()));
  }
  return rt::Dynamic(array);
}

// A static written by name takes null or an object of its own class; any
// other value is refused rather than stored as something it is not.
template <class T>
rt::Ref<T> objectOf(const rt::Dynamic& value, const char* name) {
  if (value.isNull()) return nullptr;
  if (value.isInstance()) {
    if (auto object = rt::dynamicCast<T>(value.asInstance())) return object;
  }
  throw rt::Error(std::string("PlayState.") + name + " cannot hold " + value.toString());
}

std::vector<std::string> stringsOf(const rt::Dynamic& value, const char* name) {
  if (!value.isArray()) throw rt::Error(std::string("PlayState.") + name + " takes an array of strings");
  std::vector<std::string> items;
  for (const rt::Dynamic& item : value.asArray()->items) items.push_back(item.toString());
  return items;
}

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

void set_instance(const rt::Dynamic& v) { PlayState::instance = objectOf<PlayState>(v, "instance").get(); }
void set_SONG(const rt::Dynamic& v) { PlayState::SONG = objectOf<Song>(v, "SONG"); }
void set_storyPlaylist(const rt::Dynamic& v) { PlayState::storyPlaylist = stringsOf(v, "storyPlaylist"); }
void set_songPosBG(const rt::Dynamic& v) { PlayState::songPosBG = objectOf<brindlekit::BkSprite>(v, "songPosBG"); }
void set_songPosBar(const rt::Dynamic& v) { PlayState::songPosBar = objectOf<brindlekit::BkBar>(v, "songPosBar"); }
void set_rep(const rt::Dynamic& v) { PlayState::rep = objectOf<Replay>(v, "rep"); }
void set_tolp(const rt::Dynamic& v) { PlayState::tolp = objectOf<Character>(v, "tolp"); }
void set_duv(const rt::Dynamic& v) { PlayState::duv = objectOf<Character>(v, "duv"); }
void set_zovrel(const rt::Dynamic& v) { PlayState::zovrel = objectOf<Zovrel>(v, "zovrel"); }
void set_prevCamFollow(const rt::Dynamic& v) {
  PlayState::prevCamFollow = objectOf<brindlekit::BkObject>(v, "prevCamFollow");
}
void set_strumLineNotes(const rt::Dynamic& v) {
  PlayState::strumLineNotes = objectOf<PlayState::SpriteGroup>(v, "strumLineNotes");
}
void set_playerStrums(const rt::Dynamic& v) {
  PlayState::playerStrums = objectOf<PlayState::SpriteGroup>(v, "playerStrums");
}
void set_cpuStrums(const rt::Dynamic& v) { PlayState::cpuStrums = objectOf<PlayState::SpriteGroup>(v, "cpuStrums"); }
void set_luaModchart(const rt::Dynamic& v) { PlayState::luaModchart = objectOf<PlayModchart>(v, "luaModchart"); }

rt::Dynamic static_noteBools() {
  auto array = rt::make<rt::DynamicArray>();
  for (bool value : PlayState::noteBools) array->push(rt::Dynamic(value));
  return rt::Dynamic(array);
}
void set_noteBools(const rt::Dynamic& v) {
  if (!v.isArray() || v.asArray()->items.size() != PlayState::noteBools.size()) {
    throw rt::Error("PlayState.noteBools takes an array of four flags");
  }
  const auto& items = v.asArray()->items;
  for (size_t i = 0; i < PlayState::noteBools.size(); ++i) PlayState::noteBools[i] = items[i].isBool() && items[i].asBool();
}

}  // namespace

void PlayState::registerClass() {
  if (rt::ClassRegistry::instance().classOf<PlayState>() != nullptr) return;
  brindlekit::BkState::registerClass();
  Note::registerClass();
  using P = PlayState;
  rt::ClassBuilder<P, brindlekit::BkState>("PlayState")
      .factory([](rt::Args) -> rt::Ref<rt::Object> { return rt::make<PlayState>(); })
      .staticAccessor<&static_instance, &set_instance>("instance")
      .staticField<&P::curStage>("curStage")
      .staticAccessor<&static_SONG, &set_SONG>("SONG")
      .staticField<&P::isStoryMode>("isStoryMode")
      .staticField<&P::storyWeek>("storyWeek")
      .staticAccessor<&static_storyPlaylist, &set_storyPlaylist>("storyPlaylist")
      .staticField<&P::storyDifficulty>("storyDifficulty")
      .staticField<&P::weekSong>("weekSong")
      .staticField<&P::shits>("shits")
      .staticField<&P::bads>("bads")
      .staticField<&P::goods>("goods")
      .staticField<&P::sicks>("sicks")
      .staticAccessor<&static_songPosBG, &set_songPosBG>("songPosBG")
      .staticAccessor<&static_songPosBar, &set_songPosBar>("songPosBar")
      .staticAccessor<&static_rep, &set_rep>("rep")
      .staticField<&P::loadRep>("loadRep")
      .staticAccessor<&static_noteBools, &set_noteBools>("noteBools")
      .staticAccessor<&static_tolp, &set_tolp>("tolp")
      .staticAccessor<&static_duv, &set_duv>("duv")
      .staticAccessor<&static_zovrel, &set_zovrel>("zovrel")
      .staticAccessor<&static_prevCamFollow, &set_prevCamFollow>("prevCamFollow")
      .staticAccessor<&static_strumLineNotes, &set_strumLineNotes>("strumLineNotes")
      .staticAccessor<&static_playerStrums, &set_playerStrums>("playerStrums")
      .staticAccessor<&static_cpuStrums, &set_cpuStrums>("cpuStrums")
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
      .staticAccessor<&static_luaModchart, &set_luaModchart>("luaModchart")
      .staticField<&P::songRate>("songRate")
      .field<&P::halloweenLevel>("halloweenLevel")
      .field<&P::songLength>("songLength")
      .accessor("vestoEngineWatermark", [](rt::Object& o) { return ref(play(o).vestoEngineWatermark); })
      .field<&P::storyDifficultyText>("storyDifficultyText")
      .field<&P::iconRPC>("iconRPC")
      .field<&P::detailsText>("detailsText")
      .field<&P::detailsPausedText>("detailsPausedText")
      .accessor("vocals", [](rt::Object& o) { return ref(play(o).vocals); })
      .accessor("notes", [](rt::Object& o) { return ref(play(o).notes); })
      .accessor("unspawnNotes", [](rt::Object& o) { return refArray(play(o).unspawnNotes); })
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
      .accessor("notesHitArray", [](rt::Object& o) { return hitTimes(play(o).notesHitArray); })
      .field<&P::currentFrames>("currentFrames")
      .accessor("dialogue", [](rt::Object& o) { return stringArray(play(o).dialogue); })
      .accessor("halloweenBG", [](rt::Object& o) { return ref(play(o).halloweenBG); })
      .field<&P::isHalloween>("isHalloween")
      .accessor("sorvelCityLights", [](rt::Object& o) { return ref(play(o).sorvelCityLights); })
      .accessor("sorvelTrain", [](rt::Object& o) { return ref(play(o).sorvelTrain); })
      .accessor("trainSound", [](rt::Object& o) { return ref(play(o).trainSound); })
      .accessor("mobrey", [](rt::Object& o) { return ref(play(o).mobrey); })
      .accessor("grpMobreyDancers", [](rt::Object& o) { return ref(play(o).grpMobreyDancers); })
      .accessor("fastCar", [](rt::Object& o) { return ref(play(o).fastCar); })
      .accessor("songName", [](rt::Object& o) { return ref(play(o).songName); })
      .accessor("upperBoppers", [](rt::Object& o) { return ref(play(o).upperBoppers); })
      .accessor("bottomBoppers", [](rt::Object& o) { return ref(play(o).bottomBoppers); })
      .accessor("santa", [](rt::Object& o) { return ref(play(o).santa); })
      .accessor("varno", [](rt::Object& o) { return ref(play(o).varno); })
      .field<&P::fc>("fc")
      .accessor("bgGirls", [](rt::Object& o) { return ref(play(o).bgGirls); })
      .accessor("wiggleShit", [](rt::Object& o) { return ref(play(o).wiggleShit); })
      .field<&P::talking>("talking")
      .field<&P::songScore>("songScore")
      .field<&P::songScoreDef>("songScoreDef")
      .accessor("scoreTxt", [](rt::Object& o) { return ref(play(o).scoreTxt); })
      .accessor("replayTxt", [](rt::Object& o) { return ref(play(o).replayTxt); })
      .field<&P::defaultCamZoom>("defaultCamZoom")
      .accessor("funneEffect", [](rt::Object& o) { return ref(play(o).funneEffect); })
      .field<&P::inCutscene>("inCutscene")
      .field<&P::triggeredAlready>("triggeredAlready")
      .field<&P::allowedToHeadbang>("allowedToHeadbang")
      .accessor("botPlayState", [](rt::Object& o) { return ref(play(o).botPlayState); })
      .accessor("saveNotes", [](rt::Object& o) { return numberArray(play(o).saveNotes); })
      .field<&P::executeModchart>("executeModchart")
      .accessor("startTimer", [](rt::Object& o) { return ref(play(o).startTimer); })
      .field<&P::perfectMode>("perfectMode")
      .accessor("luaWiggles", [](rt::Object& o) { return refArray(play(o).luaWiggles); })
      .field<&P::previousFrameTime>("previousFrameTime")
      .field<&P::lastReportedPlayheadPosition>("lastReportedPlayheadPosition")
      .field<&P::songTime>("songTime")
      .field<&P::songStarted>("songStarted")
      .field<&P::debugNum>("debugNum")
      .field<&P::paused>("paused")
      .field<&P::startedCountdown>("startedCountdown")
      .field<&P::canPause>("canPause")
      .field<&P::nps>("nps")
      .field<&P::maxNPS>("maxNPS")
      .field<&P::endingSong>("endingSong")
      .accessor("hits", [](rt::Object& o) { return numberArray(play(o).hits); })
      .field<&P::offsetTest>("offsetTest")
      .field<&P::timeShown>("timeShown")
      .accessor("currentTimingShown", [](rt::Object& o) { return ref(play(o).currentTimingShown); })
      .field<&P::upHold>("upHold")
      .field<&P::downHold>("downHold")
      .field<&P::rightHold>("rightHold")
      .field<&P::leftHold>("leftHold")
      .field<&P::mashing>("mashing")
      .field<&P::mashViolations>("mashViolations")
      .field<&P::etternaModeScore>("etternaModeScore")
      .field<&P::fastCarCanDrive>("fastCarCanDrive")
      .field<&P::trainMoving>("trainMoving")
      .field<&P::trainFrameTiming>("trainFrameTiming")
      .field<&P::trainCars>("trainCars")
      .field<&P::trainFinishing>("trainFinishing")
      .field<&P::trainCooldown>("trainCooldown")
      .field<&P::startedMoving>("startedMoving")
      .field<&P::danced>("danced")
      .field<&P::lightningStrikeBeat>("lightningStrikeBeat")
      .field<&P::lightningOffset>("lightningOffset")
      .field<&P::curLight>("curLight")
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
