// Every field and static of the play by name, for the Lua bridge and the
// health bar (which follows `health` by name). Fields that hold objects or
// lists are written whole and checked: a value of another kind is refused
// with an error naming the field, and the field keeps what it held.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/BkObject.h"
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

// An empty reference becomes a null value rather than a value holding no object, so readers can
// test for it with isNull.
template <class T>
rt::Dynamic ref(const rt::Ref<T>& object) {
  return object ? rt::Dynamic(rt::Ref<rt::Object>(object)) : rt::Dynamic();
}

// The items are copied into a new array. A script that changes the array it got does not change
// the play's list; it must write the whole array back to the field. The other list readers below
// work the same way.
rt::Dynamic stringArray(const std::vector<std::string>& items) {
  auto array = rt::make<rt::DynamicArray>();
  for (const auto& item : items) array->push(rt::Dynamic(item));
  return rt::Dynamic(array);
}

// The cast is unchecked and relies on these functions being registered for PlayState alone, as
// registerClass does.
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
    // Counted as a double, so the part of a millisecond survives, and writeHitTimes can turn the
    // number back into a time point on the same clock.
    array->push(rt::Dynamic(std::chrono::duration<double, std::milli>(time.time_since_epoch()).count()));
  }
  return rt::Dynamic(array);
}

// A static written by name takes null or an object of its own class; any
// other value is refused rather than stored as something it is not.
template <class T>
rt::Ref<T> objectOf(const rt::Dynamic& value, const char* name) {
  // Null is a valid value here and empties the static or field. Fields that cannot do without an
  // object are guarded by writeRequiredObject before they get this far.
  if (value.isNull()) return nullptr;
  if (value.isInstance()) {
    if (auto object = rt::dynamicCast<T>(value.asInstance())) {
      // A destroyed object has given its points back to their pools: the
      // session would draw or move it through them.
      const auto* placed = dynamic_cast<const brindlekit::BkObject*>(object.get());
      // A missing scrollFactor is the sign of a destroyed object. Objects of classes that do not
      // derive from BkObject give a null pointer in the cast above and skip this test.
      if (placed && !placed->scrollFactor) {
        throw rt::Error(std::string("PlayState.") + name + " cannot hold a destroyed " + value.toString());
      }
      return object;
    }
  }
  // Reached by plain values and by objects of another class. The callers assign only what this
  // function returns, so a throw leaves the old value in place.
  throw rt::Error(std::string("PlayState.") + name + " cannot hold " + value.toString());
}

std::vector<std::string> stringsOf(const rt::Dynamic& value, const char* name) {
  if (!value.isArray()) throw rt::Error(std::string("PlayState.") + name + " takes an array of strings");
  std::vector<std::string> items;
  // Each item is stored as its text, whatever its kind, so only a value that is no array is
  // refused. writeDialogue is stricter and refuses an item that is not a string.
  for (const rt::Dynamic& item : value.asArray()->items) items.push_back(item.toString());
  return items;
}

// A field's name as a template argument, so that the one writer made for
// each field can name it when it refuses a value.
template <size_t N>
struct FieldName {
  // N counts the closing zero of the literal, so the copy is a complete C string: "notes" gives N
  // = 6. The member must stay public for the type to be usable as a template argument.
  char text[N];
  constexpr FieldName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// Never returns, so a caller may go on after it as if the value had passed its check.
[[noreturn]] void refuse(const char* name, const rt::Dynamic& value) {
  throw rt::Error(std::string("PlayState.") + name + " cannot hold " + value.toString());
}

// The result refers to the items inside the script's own array, not to a copy, so it may be used
// only as long as the value keeps that array alive.
const std::vector<rt::Dynamic>& itemsOf(const rt::Dynamic& value, const char* name) {
  if (!value.isArray()) refuse(name, value);
  return value.asArray()->items;
}

// Object fields read as their object (or null) and take null or an object of
// their own class; anything else is refused and the field keeps its value.
template <auto Field>
rt::Dynamic readObject(rt::Object& o) {
  // Field is a pointer to a member, fixed when the template is used. Each field thus gets a plain
  // function of its own, which the class builder can take by address.
  return ref(play(o).*Field);
}
// The class to check against is taken from the field's own Ref type, so a field whose type changes
// needs no change here. Name serves only the error text and must match the name the field is
// registered under.
template <FieldName Name, auto Field>
void writeObject(rt::Object& o, const rt::Dynamic& v) {
  using Held = typename std::remove_reference_t<decltype(play(o).*Field)>::element_type;
  play(o).*Field = objectOf<Held>(v, Name.text);
}
// What the session reads every frame, or on every hit and miss, without
// asking whether it holds anything: null is refused rather than met there.
template <FieldName Name, auto Field>
void writeRequiredObject(rt::Object& o, const rt::Dynamic& v) {
  // Null has to be caught here, since objectOf accepts it. Any other value goes on to the same
  // class check as for the optional fields.
  if (v.isNull()) {
    throw rt::Error(std::string("PlayState.") + Name.text + " cannot be null: the play session uses it every frame");
  }
  writeObject<Name, Field>(o, v);
}

// List fields take a whole array whose every item is of the list's kind (an
// object of its class, never null, for lists of objects); one item of
// another kind refuses the array and the list keeps its items.
template <auto Field>
rt::Dynamic readObjects(rt::Object& o) {
  return refArray(play(o).*Field);
}
template <FieldName Name, auto Field>
void writeObjects(rt::Object& o, const rt::Dynamic& v) {
  using List = std::remove_reference_t<decltype(play(o).*Field)>;
  using Item = typename List::value_type;
  // The new list is built on the side and moved in only after the last item has passed. If the
  // third of five items is refused, the field still holds its old list, not the first two new
  // items.
  List list;
  for (const rt::Dynamic& item : itemsOf(v, Name.text)) {
    // A plain value, a null and an object of another class all end as a null reference here, so
    // the one test below refuses all three. The error shows the whole array, not the item at
    // fault.
    auto object = item.isInstance() ? rt::dynamicCast<typename Item::element_type>(item.asInstance()) : nullptr;
    if (!object) refuse(Name.text, v);
    list.push_back(std::move(object));
  }
  play(o).*Field = std::move(list);
}

template <auto Field>
rt::Dynamic readNumbers(rt::Object& o) {
  return numberArray(play(o).*Field);
}
template <FieldName Name, auto Field>
void writeNumbers(rt::Object& o, const rt::Dynamic& v) {
  // Built on the side as in writeObjects, so a refused item leaves the old numbers untouched.
  std::vector<double> list;
  for (const rt::Dynamic& item : itemsOf(v, Name.text)) {
    if (!item.isNumber()) refuse(Name.text, v);
    list.push_back(item.toFloat());
  }
  play(o).*Field = std::move(list);
}

rt::Dynamic readDialogue(rt::Object& o) { return stringArray(play(o).dialogue); }
// Takes real strings only: a number among the lines refuses the whole array instead of being
// turned into text.
void writeDialogue(rt::Object& o, const rt::Dynamic& v) {
  std::vector<std::string> lines;
  for (const rt::Dynamic& item : itemsOf(v, "dialogue")) {
    if (!item.isString()) refuse("dialogue", v);
    lines.push_back(item.asString());
  }
  play(o).dialogue = std::move(lines);
}

// Hit times are milliseconds on the clock the play measures them with; one
// further than 10^12 ms (about 31 years) from the clock's start cannot be a
// time of this run and would not fit the clock's ticks.
constexpr double kHitTimeLimitMs = 1e12;

rt::Dynamic readHitTimes(rt::Object& o) { return hitTimes(play(o).notesHitArray); }
void writeHitTimes(rt::Object& o, const rt::Dynamic& v) {
  std::vector<PlayState::Clock::time_point> times;
  for (const rt::Dynamic& item : itemsOf(v, "notesHitArray")) {
    // The comparison is written as "not within the limit" so that NaN is refused too: it compares
    // false with everything and would slip through a test for "greater than". Times before the
    // clock's start are allowed down to the same limit.
    if (!item.isNumber() || !(std::abs(item.toFloat()) <= kHitTimeLimitMs)) refuse("notesHitArray", v);
    const std::chrono::duration<double, std::milli> sinceEpoch(item.toFloat());
    // The cast cuts off what is finer than a tick of the clock. With nanosecond ticks, 1500.25 ms
    // becomes 1500250000, and the limit of 10^12 ms becomes 10^18, which still fits a signed
    // 64-bit count.
    times.emplace_back(std::chrono::duration_cast<PlayState::Clock::duration>(sinceEpoch));
  }
  play(o).notesHitArray = std::move(times);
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
// The zoom multiplies sprite sizes that become whole pixels: a number above 0
// and at most the cap, else a clear error and the zoom stays.
void set_daPixelZoom(const rt::Dynamic& value) {
  // A value that is no number becomes NaN, which fails both comparisons below, so one test covers
  // wrong kinds, zero, negative numbers and numbers above the cap.
  const double zoom = value.isNumber() ? value.toFloat() : std::nan("");
  if (!(zoom > 0 && zoom <= PlayState::kMaxPixelZoom)) {
    throw rt::Error("PlayState.daPixelZoom takes a number above 0 and at most " +
                    std::to_string(static_cast<int>(PlayState::kMaxPixelZoom)) + ", not " + value.toString());
  }
  PlayState::daPixelZoom = zoom;
}
rt::Dynamic static_luaModchart() { return ref(PlayState::luaModchart); }

// `instance` does not own the play: the game holds the running state, and
// its destroy clears the static. So only the play that is running (or null)
// can be written; any other play would be left behind once its last
// reference went, and is refused.
void set_instance(const rt::Dynamic& v) {
  const rt::Ref<PlayState> play = objectOf<PlayState>(v, "instance");
  // Two plays pass: the one the static already names, and the one the game reports as its current
  // state. The second lets a script restore the static after setting it to null. Null itself skips
  // the test and clears the static.
  if (play && play.get() != PlayState::instance && play.get() != brindlekit::BkG::get_state()) {
    throw rt::Error("PlayState.instance takes only the play that is running, or null");
  }
  PlayState::instance = play.get();
}
// This setter and those below hand the value to objectOf with the class of their static: null
// empties the static, and a wrong object throws before the assignment. The name passed along
// appears only in the error text.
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
  // The size must match exactly, so a shorter list cannot leave some flags at their old values,
  // and a longer one is refused rather than cut.
  if (!v.isArray() || v.asArray()->items.size() != PlayState::noteBools.size()) {
    throw rt::Error("PlayState.noteBools takes an array of four flags");
  }
  const auto& items = v.asArray()->items;
  // An item that is no boolean counts as false and is not refused: {true, 1, false, true} is
  // stored as true, false, false, true.
  for (size_t i = 0; i < PlayState::noteBools.size(); ++i) PlayState::noteBools[i] = items[i].isBool() && items[i].asBool();
}

// Gives null for a missing argument, a plain value or an object of another class, and leaves it to
// the caller whether that matters: noteCheck and goodNoteHit throw, while noteMiss and
// getKeyPresses take the null. The pointer holds no reference of its own; the note lives through
// the call by the argument list.
Note* noteArg(rt::Args a, size_t i) {
  if (i >= a.size() || !a[i].isInstance()) return nullptr;
  return dynamic_cast<Note*>(a[i].asInstance().get());
}

// The four lanes' presses as a list of four booleans (missing ones false).
std::array<bool, 4> lanesArg(rt::Args a, size_t i) {
  // The braces set all four lanes to false, which is what a missing argument or a value that is no
  // array returns.
  std::array<bool, 4> lanes{};
  if (i >= a.size() || !a[i].isArray()) return lanes;
  const auto& items = a[i].asArray()->items;
  // Stops at the shorter of the two: a list of two sets lanes 0 and 1 and leaves the others false,
  // and items past the fourth are ignored.
  for (size_t lane = 0; lane < lanes.size() && lane < items.size(); ++lane) {
    lanes[lane] = items[lane].isBool() && items[lane].asBool();
  }
  return lanes;
}

}  // namespace

// Publishes the play under the names that scripts and the health bar use, so changing one of the
// strings breaks whoever reads or writes by it. Plain values are bound directly, while objects and
// lists go through the checked readers and writers above. An object field that the session uses
// without a null test belongs with writeRequiredObject; the others take writeObject and may be
// emptied.
void PlayState::registerClass() {
  // A second call finds the class registered and does nothing, so callers need not keep track.
  if (rt::ClassRegistry::instance().classOf<PlayState>() != nullptr) return;
  // The base class is registered before the builder below names it as PlayState's parent.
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
      .staticAccessor<&static_daPixelZoom, &set_daPixelZoom>("daPixelZoom")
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
      .accessor("vestoEngineWatermark", &readObject<&P::vestoEngineWatermark>,
                &writeObject<"vestoEngineWatermark", &P::vestoEngineWatermark>)
      .field<&P::storyDifficultyText>("storyDifficultyText")
      .field<&P::iconRPC>("iconRPC")
      .field<&P::detailsText>("detailsText")
      .field<&P::detailsPausedText>("detailsPausedText")
      .accessor("vocals", &readObject<&P::vocals>, &writeRequiredObject<"vocals", &P::vocals>)
      .accessor("notes", &readObject<&P::notes>, &writeRequiredObject<"notes", &P::notes>)
      .accessor("unspawnNotes", &readObjects<&P::unspawnNotes>, &writeObjects<"unspawnNotes", &P::unspawnNotes>)
      .accessor("strumLine", &readObject<&P::strumLine>, &writeRequiredObject<"strumLine", &P::strumLine>)
      .field<&P::curSection>("curSection")
      .accessor("camFollow", &readObject<&P::camFollow>, &writeRequiredObject<"camFollow", &P::camFollow>)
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
      .accessor("healthBarBG", &readObject<&P::healthBarBG>, &writeRequiredObject<"healthBarBG", &P::healthBarBG>)
      .accessor("healthBar", &readObject<&P::healthBar>, &writeRequiredObject<"healthBar", &P::healthBar>)
      .field<&P::songPositionBar>("songPositionBar")
      .field<&P::generatedMusic>("generatedMusic")
      .field<&P::startingSong>("startingSong")
      .accessor("iconP1", &readObject<&P::iconP1>, &writeRequiredObject<"iconP1", &P::iconP1>)
      .accessor("iconP2", &readObject<&P::iconP2>, &writeRequiredObject<"iconP2", &P::iconP2>)
      .accessor("camHUD", &readObject<&P::camHUD>, &writeRequiredObject<"camHUD", &P::camHUD>)
      .accessor("camGame", &readObject<&P::camGame>, &writeRequiredObject<"camGame", &P::camGame>)
      .accessor("notesHitArray", &readHitTimes, &writeHitTimes)
      .field<&P::currentFrames>("currentFrames")
      .accessor("dialogue", &readDialogue, &writeDialogue)
      .accessor("halloweenBG", &readObject<&P::halloweenBG>, &writeObject<"halloweenBG", &P::halloweenBG>)
      .field<&P::isHalloween>("isHalloween")
      .accessor("sorvelCityLights", &readObject<&P::sorvelCityLights>,
                &writeObject<"sorvelCityLights", &P::sorvelCityLights>)
      .accessor("sorvelTrain", &readObject<&P::sorvelTrain>, &writeObject<"sorvelTrain", &P::sorvelTrain>)
      .accessor("trainSound", &readObject<&P::trainSound>, &writeObject<"trainSound", &P::trainSound>)
      .accessor("mobrey", &readObject<&P::mobrey>, &writeObject<"mobrey", &P::mobrey>)
      .accessor("grpMobreyDancers", &readObject<&P::grpMobreyDancers>,
                &writeObject<"grpMobreyDancers", &P::grpMobreyDancers>)
      .accessor("fastCar", &readObject<&P::fastCar>, &writeObject<"fastCar", &P::fastCar>)
      .accessor("songName", &readObject<&P::songName>, &writeObject<"songName", &P::songName>)
      .accessor("upperBoppers", &readObject<&P::upperBoppers>, &writeObject<"upperBoppers", &P::upperBoppers>)
      .accessor("bottomBoppers", &readObject<&P::bottomBoppers>, &writeObject<"bottomBoppers", &P::bottomBoppers>)
      .accessor("santa", &readObject<&P::santa>, &writeObject<"santa", &P::santa>)
      .accessor("varno", &readObject<&P::varno>, &writeObject<"varno", &P::varno>)
      .field<&P::fc>("fc")
      .accessor("bgGirls", &readObject<&P::bgGirls>, &writeObject<"bgGirls", &P::bgGirls>)
      .accessor("wiggleShit", &readObject<&P::wiggleShit>, &writeObject<"wiggleShit", &P::wiggleShit>)
      .field<&P::talking>("talking")
      .field<&P::songScore>("songScore")
      .field<&P::songScoreDef>("songScoreDef")
      .accessor("scoreTxt", &readObject<&P::scoreTxt>, &writeRequiredObject<"scoreTxt", &P::scoreTxt>)
      .accessor("replayTxt", &readObject<&P::replayTxt>, &writeObject<"replayTxt", &P::replayTxt>)
      .field<&P::defaultCamZoom>("defaultCamZoom")
      .accessor("funneEffect", &readObject<&P::funneEffect>, &writeObject<"funneEffect", &P::funneEffect>)
      .field<&P::inCutscene>("inCutscene")
      .field<&P::triggeredAlready>("triggeredAlready")
      .field<&P::allowedToHeadbang>("allowedToHeadbang")
      .accessor("botPlayState", &readObject<&P::botPlayState>, &writeObject<"botPlayState", &P::botPlayState>)
      .accessor("saveNotes", &readNumbers<&P::saveNotes>, &writeNumbers<"saveNotes", &P::saveNotes>)
      .field<&P::executeModchart>("executeModchart")
      .accessor("startTimer", &readObject<&P::startTimer>, &writeObject<"startTimer", &P::startTimer>)
      .field<&P::perfectMode>("perfectMode")
      .accessor("luaWiggles", &readObjects<&P::luaWiggles>, &writeObjects<"luaWiggles", &P::luaWiggles>)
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
      .accessor("hits", &readNumbers<&P::hits>, &writeNumbers<"hits", &P::hits>)
      .field<&P::offsetTest>("offsetTest")
      .field<&P::timeShown>("timeShown")
      .accessor("currentTimingShown", &readObject<&P::currentTimingShown>,
                &writeObject<"currentTimingShown", &P::currentTimingShown>)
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
        // A missing argument, a plain value or an object that is no BkBasic is passed over without
        // an error, and the script gets null back in every case. removeObject treats its argument
        // the same way.
        if (!a.empty() && a[0].isInstance()) {
          if (auto basic = rt::dynamicCast<brindlekit::BkBasic>(a[0].asInstance())) p.addObject(basic);
        }
        return rt::Dynamic();
      })
      .method("removeObject",
              [](P& p, rt::Args a) {
                if (!a.empty() && a[0].isInstance()) {
                  if (auto basic = rt::dynamicCast<brindlekit::BkBasic>(a[0].asInstance())) p.removeObject(basic);
                }
                return rt::Dynamic();
              })
      // Judging by name: what the frame's input step runs, for a script that
      // drives a note itself.
      .method("keyShit",
              [](P& p, rt::Args) {
                // Runs the whole input step, not the judging of one note: controls are read,
                // sustains and presses are played, and the receptors are set.
                p.keyShit();
                return rt::Dynamic();
              })
      .method("noteMiss",
              [](P& p, rt::Args a) {
                // A missing or null direction means 1, the down lane. The second argument is
                // optional, and noteMiss does not use it.
                p.noteMiss(a.empty() || a[0].isNull() ? 1 : a[0].toInt(), noteArg(a, 1));
                return rt::Dynamic();
              })
      .method("getKeyPresses", [](P& p, rt::Args a) { return rt::Dynamic(p.getKeyPresses(noteArg(a, 0))); })
      .method("noteCheck",
              [](P& p, rt::Args a) {
                Note* note = noteArg(a, 1);
                // The note comes second, after the list of presses. It is checked first because
                // noteCheck takes a reference and could not be called without one.
                if (!note) throw rt::Error("noteCheck takes the four lanes' presses and a note");
                p.noteCheck(lanesArg(a, 0), *note);
                return rt::Dynamic();
              })
      .method("goodNoteHit", [](P& p, rt::Args a) {
        Note* note = noteArg(a, 0);
        if (!note) throw rt::Error("goodNoteHit takes a note");
        // A missing or null second argument means true. A value that is no boolean means false, so
        // passing the number 1 has the same effect as false, and the hit takes one off
        // mashViolations when there is one to take.
        p.goodNoteHit(*note, a.size() < 2 || a[1].isNull() || (a[1].isBool() && a[1].asBool()));
        return rt::Dynamic();
      });
}

}  // namespace beatwick
