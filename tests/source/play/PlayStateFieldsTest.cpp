// The play state's fields and statics by name, as scripts read them: every
// field in its place in the list, the values a new play starts with, the
// lists a play builds, and the object statics, object fields and list
// fields written by name.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/BkCamera.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/ui/BkBar.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"
#include "source/stage/BackgroundDancer.h"
#include "source/stage/BackgroundGirls.h"
#include "source/stage/Character.h"
#include "source/stage/HealthIcon.h"
#include "source/stage/WiggleEffect.h"
#include "source/stage/Zovrel.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

// Holds every test below. A test either makes a play with rt::make and leaves it unentered, which
// is enough for reading and writing fields, or calls the harness's start() when it needs a running
// song and filled statics. The harness's TearDown calls PlayState::initStatics() again, so statics
// written by name do not reach the next test.
class PlayStateFieldsTest : public PlayTest {
 protected:
  // Wraps the live play itself, so a write through the returned value can be checked on the C++
  // object directly afterwards.
  static rt::Dynamic of(PlayState& state) { return rt::Dynamic(rt::Ref<rt::Object>(&state)); }
  // Gives the class as a value. Used as the target of a reflected read or write, it reaches the
  // statics, where of() reaches one play's fields.
  static rt::Dynamic playClass() { return rt::Dynamic(rt::Type::resolveClass("PlayState")); }
};

// Takes any rt::Object subclass by way of the reference conversion, so the rows below can build
// values of many classes with one call.
rt::Dynamic object(rt::Ref<rt::Object> made) { return rt::Dynamic(std::move(made)); }

// Makes a script array from the items in the order given. list({}) is an empty array, which is a
// different value from null.
rt::Dynamic list(std::vector<rt::Dynamic> items) { return rt::Dynamic(rt::make<rt::DynamicArray>(std::move(items))); }

// The write is refused with an error that names the field.
void expectRefused(const rt::Dynamic& target, const std::string& name, const rt::Dynamic& wrong) {
  // Only rt::Error counts as a refusal; another exception type leaves the helper and fails the
  // test. A write that goes through is recorded with ADD_FAILURE, which does not stop the test, so
  // a loop over wrong values still tries the rest.
  try {
    rt::Reflect::setProperty(target, name, wrong);
    ADD_FAILURE() << name << " took " << wrong.toString();
  } catch (const rt::Error& refused) {
    // For "camHUD" the message must contain "PlayState.camHUD". The refusals of numbers and flags
    // are worded differently and are checked in their own test.
    EXPECT_NE(std::string(refused.what()).find("PlayState." + name), std::string::npos) << refused.what();
  }
}

TEST_F(PlayStateFieldsTest, EveryInstanceFieldIsListedInDeclarationOrder) {
  // The order here is part of the check, not just the names. Adding a name in the wrong place
  // fails the test even when the field exists.
  const std::vector<std::string> declared = {
      "halloweenLevel", "songLength", "vestoEngineWatermark", "storyDifficultyText", "iconRPC", "detailsText",
      "detailsPausedText", "vocals", "notes", "unspawnNotes", "strumLine", "curSection", "camFollow", "camZooming",
      "curSong", "duvSpeed", "health", "combo", "accuracy", "accuracyDefault", "totalNotesHit",
      "totalNotesHitDefault", "totalPlayed", "ss", "healthBarBG", "healthBar", "songPositionBar", "generatedMusic",
      "startingSong", "iconP1", "iconP2", "camHUD", "camGame", "notesHitArray", "currentFrames", "dialogue",
      "halloweenBG", "isHalloween", "sorvelCityLights", "sorvelTrain", "trainSound", "mobrey", "grpMobreyDancers",
      "fastCar", "songName", "upperBoppers", "bottomBoppers", "santa", "varno", "fc", "bgGirls", "wiggleShit",
      "talking", "songScore", "songScoreDef", "scoreTxt", "replayTxt", "defaultCamZoom", "funneEffect", "inCutscene",
      "triggeredAlready", "allowedToHeadbang", "botPlayState", "saveNotes", "executeModchart", "startTimer",
      "perfectMode", "luaWiggles", "previousFrameTime", "lastReportedPlayheadPosition", "songTime", "songStarted",
      "debugNum", "paused", "startedCountdown", "canPause", "nps", "maxNPS", "endingSong", "hits", "offsetTest",
      "timeShown", "currentTimingShown", "upHold", "downHold", "rightHold", "leftHold", "mashing", "mashViolations",
      "etternaModeScore", "fastCarCanDrive", "trainMoving", "trainFrameTiming", "trainCars", "trainFinishing",
      "trainCooldown", "startedMoving", "danced", "lightningStrikeBeat", "lightningOffset", "curLight"};
  auto play = rt::make<PlayState>();
  std::vector<std::string> listed;
  // Names outside the declared list are passed over, so extra reflected fields do not fail the
  // test. A declared field that is missing, listed twice or out of order does, because the
  // filtered list then differs from the declared one.
  for (const std::string& name : rt::Reflect::fields(of(*play))) {
    if (std::find(declared.begin(), declared.end(), name) != declared.end()) listed.push_back(name);
  }
  EXPECT_EQ(listed, declared);
}

TEST_F(PlayStateFieldsTest, ANewPlayReadsTheStartingValuesByName) {
  struct Row {
    const char* name;
    rt::Dynamic value;
  };
  // An rt::Dynamic() with no argument is null: the stage pieces hold nothing in a play that has
  // only been made. These rows describe that state, before start() has run anything.
  const Row rows[] = {
      {"halloweenLevel", rt::Dynamic(false)}, {"currentFrames", rt::Dynamic(0)},
      {"isHalloween", rt::Dynamic(false)},    {"fc", rt::Dynamic(true)},
      {"debugNum", rt::Dynamic(0)},           {"endingSong", rt::Dynamic(false)},
      {"offsetTest", rt::Dynamic(0.0)},       {"upHold", rt::Dynamic(false)},
      {"downHold", rt::Dynamic(false)},       {"rightHold", rt::Dynamic(false)},
      {"leftHold", rt::Dynamic(false)},       {"etternaModeScore", rt::Dynamic(0)},
      {"fastCarCanDrive", rt::Dynamic(true)}, {"trainMoving", rt::Dynamic(false)},
      {"trainFrameTiming", rt::Dynamic(0.0)}, {"trainCars", rt::Dynamic(8)},
      {"trainFinishing", rt::Dynamic(false)}, {"trainCooldown", rt::Dynamic(0)},
      {"startedMoving", rt::Dynamic(false)},  {"danced", rt::Dynamic(false)},
      {"lightningStrikeBeat", rt::Dynamic(0)}, {"lightningOffset", rt::Dynamic(8)},
      {"curLight", rt::Dynamic(0)},           {"halloweenBG", rt::Dynamic()},
      {"sorvelCityLights", rt::Dynamic()},    {"sorvelTrain", rt::Dynamic()},
      {"trainSound", rt::Dynamic()},          {"mobrey", rt::Dynamic()},
      {"grpMobreyDancers", rt::Dynamic()},    {"fastCar", rt::Dynamic()},
      {"upperBoppers", rt::Dynamic()},        {"bottomBoppers", rt::Dynamic()},
      {"santa", rt::Dynamic()},               {"bgGirls", rt::Dynamic()},
      {"funneEffect", rt::Dynamic()},
  };
  auto play = rt::make<PlayState>();
  for (const Row& row : rows) {
    EXPECT_EQ(rt::Reflect::getProperty(of(*play), row.name), row.value) << row.name;
  }
  // The writable ones keep what a script writes.
  rt::Reflect::setField(of(*play), "trainCars", rt::Dynamic(3));
  // The reflected write has to land in the C++ member, so the 8 read above is now 3 on the object
  // itself.
  EXPECT_EQ(play->trainCars, 3);
  const rt::Dynamic wiggle = rt::Reflect::getProperty(of(*play), "wiggleShit");
  // ASSERT rather than EXPECT, because the next line calls asInstance() on the value.
  ASSERT_TRUE(wiggle.isInstance()) << "a new wave effect";
  EXPECT_NE(rt::dynamicCast<WiggleEffect>(wiggle.asInstance()), nullptr);
  // An unfilled list must read as an empty array and not as null, so a script can take its length
  // without asking first.
  for (const char* empty : {"hits", "luaWiggles", "unspawnNotes", "saveNotes", "notesHitArray"}) {
    const rt::Dynamic list = rt::Reflect::getProperty(of(*play), empty);
    ASSERT_TRUE(list.isArray()) << empty;
    EXPECT_EQ(list.asArray()->items.size(), 0u) << empty;
  }
}

TEST_F(PlayStateFieldsTest, TheListsAPlayBuildsAreReachableByName) {
  // Written before start(), so the setting is already in the save data when the play is made and
  // entered.
  setting("botplay", rt::Dynamic(true));
  // Each note is time, lane and an optional hold length, so {700, 1, 300} is a 300 ms hold in lane
  // 1.
  start(makeChart("Wobbet", 100, {{{500, 0}, {700, 1, 300}, {2000, 2}}}));
  const rt::Dynamic unspawned = rt::Reflect::getProperty(of(*play), "unspawnNotes");
  ASSERT_TRUE(unspawned.isArray());
  // Compared with the play's own list and not with the number 3, so the test does not depend on
  // how many notes the hold is turned into.
  ASSERT_EQ(unspawned.asArray()->items.size(), play->unspawnNotes.size());
  // Same pointer, not just equal content: the script's array refers to the very notes the play
  // will spawn.
  EXPECT_EQ(unspawned.asArray()->items.front().asInstance().get(), play->unspawnNotes.front().get());
  // 1200 ms lies past the notes at 500 and 700 and before the one at 2000, so there have been hits
  // to save while the song is still running.
  runTo(1200);  // bot play hits the first notes
  // Guards the two front() calls below, which are undefined on an empty list.
  ASSERT_FALSE(play->saveNotes.empty());
  const rt::Dynamic saved = rt::Reflect::getProperty(of(*play), "saveNotes");
  ASSERT_EQ(saved.asArray()->items.size(), play->saveNotes.size());
  EXPECT_EQ(saved.asArray()->items.front().toFloat(), play->saveNotes.front());
  EXPECT_EQ(rt::Reflect::getProperty(of(*play), "notesHitArray").asArray()->items.size(), play->notesHitArray.size());
}

TEST_F(PlayStateFieldsTest, StaticsAreWrittenByNameAndRefuseObjectsOfAnotherKind) {
  // A running play is needed here because the rows take their values from statics such as duv,
  // tolp and cpuStrums, and the last row writes the play itself.
  start(makeChart("Wobbet", 100, {{{500, 0}}}));
  const rt::Dynamic statics = playClass();
  ASSERT_TRUE(statics.isClass());

  // The static is a fixed array of four flags, while a script hands over a growable array. The
  // write converts one into the other, and item 3 is then read back by name to check the way out
  // as well.
  auto bools = rt::make<rt::DynamicArray>();
  for (bool value : {true, false, false, true}) bools->push(rt::Dynamic(value));
  rt::Reflect::setField(statics, "noteBools", rt::Dynamic(bools));
  EXPECT_EQ(PlayState::noteBools, (std::array<bool, 4>{true, false, false, true}));
  EXPECT_EQ(rt::Reflect::field(statics, "noteBools").asArray()->items.at(3), rt::Dynamic(true));

  struct Row {
    const char* name;
    rt::Dynamic value;  // an object of the static's own class
    // A function and not a stored pointer, so each call reads the static as it is at that moment:
    // after the accepted write, and again after the refused one.
    std::function<rt::Object*()> stored;
  };
  const rt::Dynamic aSprite(rt::Ref<rt::Object>(rt::make<brindlekit::BkSprite>()));
  // The values are captured before any write happens. The first row puts duv's object into tolp,
  // yet the second row still carries the former tolp, so the two end up swapped instead of both
  // holding the same object.
  const std::vector<Row> rows = {
      {"tolp", rt::Dynamic(rt::Ref<rt::Object>(PlayState::duv)), [] { return PlayState::tolp.get(); }},
      {"duv", rt::Dynamic(rt::Ref<rt::Object>(PlayState::tolp)), [] { return PlayState::duv.get(); }},
      {"zovrel", rt::Dynamic(rt::Ref<rt::Object>(PlayState::zovrel)), [] { return PlayState::zovrel.get(); }},
      {"SONG", rt::Dynamic(rt::Ref<rt::Object>(makeChart("Bishel", 120, {}))), [] { return PlayState::SONG.get(); }},
      {"rep", rt::Dynamic(rt::Ref<rt::Object>(rt::make<Replay>("na"))), [] { return PlayState::rep.get(); }},
      {"songPosBG", aSprite, [] { return PlayState::songPosBG.get(); }},
      {"prevCamFollow", aSprite, [] { return PlayState::prevCamFollow.get(); }},
      {"playerStrums", rt::Dynamic(rt::Ref<rt::Object>(PlayState::cpuStrums)),
       [] { return PlayState::playerStrums.get(); }},
      {"instance", rt::Dynamic(rt::Ref<rt::Object>(play)), [] { return PlayState::instance; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    rt::Reflect::setField(statics, row.name, row.value);
    EXPECT_EQ(row.stored(), row.value.asInstance().get());
    // The write is checked from both sides, through the C++ static above and through reflection
    // here, so a getter that reads something else would show.
    EXPECT_EQ(rt::Reflect::field(statics, row.name).asInstance().get(), row.value.asInstance().get());
    EXPECT_THROW(rt::Reflect::setField(statics, row.name, rt::Dynamic(42)), rt::Error);
    EXPECT_EQ(row.stored(), row.value.asInstance().get()) << "a refused value changes nothing";
  }
  // The number 42 is refused for not being an object. This covers the other case, a real object
  // whose class does not fit.
  EXPECT_THROW(rt::Reflect::setField(statics, "tolp", aSprite), rt::Error) << "a sprite is no character";
  // Null is accepted by this static and clears it. It held the sprite from the rows above, so the
  // null seen next comes from this write.
  rt::Reflect::setField(statics, "prevCamFollow", rt::Dynamic());
  EXPECT_EQ(PlayState::prevCamFollow, nullptr);
  // The script array of texts becomes a vector of C++ strings, replacing the whole playlist.
  auto playlist = rt::make<rt::DynamicArray>();
  playlist->push(rt::Dynamic("Plinket"));
  rt::Reflect::setField(statics, "storyPlaylist", rt::Dynamic(playlist));
  EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"Plinket"}));
}

// `instance` does not own the play, so by name it takes only the play that is
// running, or null: a play made by name would be freed once the script's
// value went, leaving `instance` pointing at it.
// A text written into a number, or a number into a flag, is refused naming
// the field (no NaN, no true from 7) and the field keeps its value.
TEST_F(PlayStateFieldsTest, NumbersAndFlagsRefuseAnotherKindByName) {
  auto play = rt::make<PlayState>();
  // Each row carries its own target because the last one names a static, which is written on the
  // class and not on the play.
  struct Row {
    rt::Dynamic target;
    const char* name;
    rt::Dynamic wrong;
  };
  // The wrong values are near misses for a loose conversion: a text for a number, a flag for a
  // number, and 7 for a flag, which C++ itself would turn into true.
  const Row rows[] = {
      {of(*play), "accuracy", rt::Dynamic("ninety")},
      {of(*play), "health", rt::Dynamic(true)},
      {of(*play), "combo", rt::Dynamic("x")},
      {of(*play), "fc", rt::Dynamic(7)},
      {playClass(), "timeCurrentlyR", rt::Dynamic("late")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Comparing text forms lets one loop cover numbers and flags alike. The value is taken before
    // the write, so no row needs to know the field's default.
    const std::string before = rt::Reflect::getProperty(row.target, row.name).toString();
    try {
      rt::Reflect::setProperty(row.target, row.name, row.wrong);
      ADD_FAILURE() << "taken";
    } catch (const rt::Error& refused) {
      // The wording here is "accuracy of PlayState", not "PlayState.accuracy" as for object and
      // list fields, which is why this loop does its own check instead of calling expectRefused.
      EXPECT_NE(std::string(refused.what()).find(std::string(row.name) + " of PlayState"), std::string::npos)
          << refused.what();
    }
    EXPECT_EQ(rt::Reflect::getProperty(row.target, row.name).toString(), before);
  }
  // A NaN would also change the text compared above; this states the rule on the C++ values
  // directly.
  EXPECT_FALSE(std::isnan(play->accuracy));
  EXPECT_FALSE(std::isnan(PlayState::timeCurrentlyR));
  // An Int written into a Float is converted.
  rt::Reflect::setProperty(of(*play), "accuracy", rt::Dynamic(95));
  // The Int 95 reads back as the Float 95.0: the kinds differ, but the conversion loses nothing,
  // unlike the texts refused above.
  EXPECT_DOUBLE_EQ(play->accuracy, 95);
}

TEST_F(PlayStateFieldsTest, InstanceByNameTakesOnlyTheRunningPlayOrNull) {
  start(makeChart("Wobbet", 100, {{{500, 0}}}));
  const rt::Dynamic statics = playClass();
  ASSERT_EQ(PlayState::instance, play.get());
  {
    // The inner block ends this second play's life before the check that follows, so an instance
    // that had taken it would by then point at a freed object.
    const rt::Dynamic another(rt::Ref<rt::Object>(rt::make<PlayState>()));
    EXPECT_THROW(rt::Reflect::setField(statics, "instance", another), rt::Error);
  }
  EXPECT_EQ(PlayState::instance, play.get()) << "a refused play changes nothing";
  // Clearing instance does not free the play, since the fixture's own reference in `play` still
  // holds it. That is what makes writing it back below valid.
  rt::Reflect::setField(statics, "instance", rt::Dynamic());
  EXPECT_EQ(PlayState::instance, nullptr);
  // At this point instance is null, so the running play has to be recognised by something other
  // than a comparison with the current value of instance.
  rt::Reflect::setField(statics, "instance", rt::Dynamic(rt::Ref<rt::Object>(play)));
  EXPECT_EQ(PlayState::instance, play.get()) << "the running play is taken back";
}

// Every field that holds an object takes an object of its class by name, and
// null; a number or an object of another class is refused with the field's
// name and the field keeps what it held.
// The object fields the session uses every frame (or on every hit and miss)
// without asking whether they hold anything.
bool usedEveryFrame(const std::string& name) {
  // These eleven names decide which half of the null check a field gets in the next test. Moving a
  // field into or out of this list changes whether null must be refused or accepted for it.
  static const std::vector<std::string> fields = {"scoreTxt", "healthBar", "healthBarBG", "iconP1", "iconP2", "camHUD",
                                                  "camGame", "camFollow", "strumLine", "notes", "vocals"};
  return std::find(fields.begin(), fields.end(), name) != fields.end();
}

TEST_F(PlayStateFieldsTest, ObjectFieldsAreWrittenByNameAndRefuseObjectsOfAnotherKind) {
  using brindlekit::BkSprite;
  const auto text = [] { return object(rt::make<brindlekit::BkText>(0, 0, 0, "probe")); };
  const auto sprite = [] { return object(rt::make<BkSprite>()); };
  // Each row pairs a field with a function that makes an object it must accept. Functions are used
  // so every row gets a fresh object, and the identity check cannot pass on something left by an
  // earlier row.
  const std::vector<std::pair<const char*, std::function<rt::Dynamic()>>> rows = {
      {"vestoEngineWatermark", text},
      {"vocals", [] { return object(rt::make<brindlekit::BkSound>()); }},
      {"notes", [] { return object(rt::make<PlayState::NoteGroup>()); }},
      {"strumLine", sprite},
      {"camFollow", [] { return object(rt::make<brindlekit::BkObject>()); }},
      {"healthBarBG", sprite},
      {"healthBar", [] { return object(rt::make<brindlekit::BkBar>()); }},
      {"iconP1", [] { return object(rt::make<HealthIcon>("zov", true)); }},
      {"iconP2", [] { return object(rt::make<HealthIcon>("tolp", false)); }},
      {"camHUD", [] { return object(rt::make<brindlekit::BkCamera>()); }},
      {"camGame", [] { return object(rt::make<brindlekit::BkCamera>()); }},
      {"halloweenBG", sprite},
      {"sorvelCityLights", [] { return object(rt::make<PlayState::SpriteGroup>()); }},
      {"sorvelTrain", sprite},
      {"trainSound", [] { return object(rt::make<brindlekit::BkSound>()); }},
      {"mobrey", sprite},
      {"grpMobreyDancers", [] { return object(rt::make<brindlekit::BkTypedGroup<BackgroundDancer>>()); }},
      {"fastCar", sprite},
      {"songName", text},
      {"upperBoppers", sprite},
      {"bottomBoppers", sprite},
      {"santa", sprite},
      {"varno", sprite},
      {"bgGirls", [] { return object(rt::make<BackgroundGirls>(0, 0)); }},
      {"wiggleShit", [] { return object(rt::make<WiggleEffect>()); }},
      {"scoreTxt", text},
      {"replayTxt", text},
      {"funneEffect", sprite},
      {"botPlayState", text},
      {"startTimer", [] { return object(rt::make<brindlekit::BkTimer>()); }},
      {"currentTimingShown", text},
  };
  auto play = rt::make<PlayState>();
  const rt::Dynamic target = of(*play);
  // A chart is a genuine object but of no class these fields ask for, so it tests the class check
  // and not just whether the value is an object.
  const rt::Dynamic notAnyOfThem = object(makeChart("Bishel", 120, {}));
  for (const auto& [name, make] : rows) {
    SCOPED_TRACE(name);
    const rt::Dynamic sample = make();
    rt::Reflect::setProperty(target, name, sample);
    EXPECT_EQ(rt::Reflect::getProperty(target, name).asInstance().get(), sample.asInstance().get());
    // Four kinds of wrong value: a number, a text, an empty array and the chart. After each one
    // the field must still hold the sample.
    for (const rt::Dynamic& wrong : {rt::Dynamic(42), rt::Dynamic("a name"), list({}), notAnyOfThem}) {
      // Only object values are skipped for this field; the number and the text are still expected
      // to be refused.
      if (std::string(name) == "funneEffect" && wrong.isInstance()) continue;  // it holds any object
      expectRefused(target, name, wrong);
      EXPECT_EQ(rt::Reflect::getProperty(target, name).asInstance().get(), sample.asInstance().get())
          << "a refused value changes nothing";
    }
    // Two rules for null: "camHUD" must refuse it and keep its camera, while "santa" takes it and
    // then reads as null. The play here was never entered, so the refusal does not depend on a
    // song running.
    if (usedEveryFrame(name)) {
      expectRefused(target, name, rt::Dynamic());
      EXPECT_EQ(rt::Reflect::getProperty(target, name).asInstance().get(), sample.asInstance().get());
    } else {
      rt::Reflect::setProperty(target, name, rt::Dynamic());
      EXPECT_TRUE(rt::Reflect::getProperty(target, name).isNull());
    }
  }
  // The play holds what was written: its own members, not copies.
  const rt::Dynamic follow = object(rt::make<brindlekit::BkObject>(10, 20));
  // The play now shares ownership of this object, and the next line compares pointers, so a copy
  // with the same position of 10, 20 would fail.
  rt::Reflect::setProperty(target, "camFollow", follow);
  EXPECT_EQ(play->camFollow.get(), follow.asInstance().get());
  // The check follows the class hierarchy one way. A health icon would do where a sprite is
  // wanted, but a plain sprite is refused here, and below a base object is refused where a sprite
  // is wanted.
  EXPECT_THROW(rt::Reflect::setProperty(target, "iconP1", object(rt::make<BkSprite>())), rt::Error)
      << "a sprite is no health icon";
  EXPECT_THROW(rt::Reflect::setProperty(target, "strumLine", object(rt::make<brindlekit::BkObject>())), rt::Error)
      << "an object is no sprite";
}

// The pixel zoom is written by name within its range; past it the write is
// refused and the zoom the sprites are sized by stays.
TEST_F(PlayStateFieldsTest, ThePixelZoomIsWrittenByNameWithinItsRange) {
  const rt::Dynamic statics = playClass();
  // An Int is accepted and stored as the Float 3.0. It also sets a known value for the refusals
  // that follow.
  rt::Reflect::setProperty(statics, "daPixelZoom", rt::Dynamic(3));
  EXPECT_EQ(PlayState::daPixelZoom, 3.0);
  EXPECT_EQ(rt::Reflect::getProperty(statics, "daPixelZoom").toFloat(), 3.0);
  // Zero and below, far past the top, NaN, a text that looks like a number, and null. NaN needs
  // its own case because every ordered comparison with it is false, so a test written as "too
  // small or too large" would let it through.
  for (const rt::Dynamic& wrong : {rt::Dynamic(0), rt::Dynamic(-1), rt::Dynamic(1e9), rt::Dynamic(std::nan("")),
                                   rt::Dynamic("6"), rt::Dynamic()}) {
    expectRefused(statics, "daPixelZoom", wrong);
    EXPECT_EQ(PlayState::daPixelZoom, 3.0) << wrong.toString();
  }
  // The upper limit itself is allowed; only values beyond it are refused.
  rt::Reflect::setProperty(statics, "daPixelZoom", rt::Dynamic(PlayState::kMaxPixelZoom));
  EXPECT_EQ(PlayState::daPixelZoom, PlayState::kMaxPixelZoom);
  // Puts the zoom back to 6.0, since a static outlives the play and would otherwise stay at the
  // maximum.
  rt::Reflect::setProperty(statics, "daPixelZoom", rt::Dynamic(6.0));
}

// A running song draws its score line every frame: a script writing null or
// a destroyed text into it by name is told so, the line stays, and the song
// goes on drawing it. So do the other fields the session uses every frame.
TEST_F(PlayStateFieldsTest, FieldsUsedEveryFrameRefuseNullAndDestroyedObjectsWhilePlaying) {
  // With bot play on, the song gets through its notes without scripted key presses.
  setting("botplay", rt::Dynamic(true));
  start(makeChart("Wobbet", 100, {{{500, 0}, {700, 1}, {2000, 2}}}));
  const rt::Dynamic target = of(*play);
  // Destroyed but still referenced, so the value is neither null nor freed. Only a check of the
  // object's own state can tell it from a usable text.
  auto destroyed = rt::make<brindlekit::BkText>(0, 0, 0, "gone");
  destroyed->destroy();
  auto destroyedSprite = rt::make<brindlekit::BkSprite>();
  destroyedSprite->destroy();
  // Remembered as a pointer to show that the same line, not a replacement, is still there after
  // the refusals and at the end of the run.
  auto* shown = play->scoreTxt.get();
  expectRefused(target, "scoreTxt", rt::Dynamic());
  expectRefused(target, "scoreTxt", object(destroyed));
  EXPECT_EQ(play->scoreTxt.get(), shown);
  for (const char* name : {"healthBar", "iconP1", "iconP2", "camHUD", "camGame", "camFollow", "strumLine", "notes",
                           "vocals", "healthBarBG"}) {
    SCOPED_TRACE(name);
    // Read from the running play, so the check is that the object made by the set-up stays, not
    // one the test supplied.
    const rt::Dynamic before = rt::Reflect::getProperty(target, name);
    expectRefused(target, name, rt::Dynamic());
    EXPECT_EQ(rt::Reflect::getProperty(target, name).asInstance().get(), before.asInstance().get());
  }
  // A destroyed object is refused by every object field, used every frame or not.
  for (const char* name : {"strumLine", "halloweenBG", "funneEffect"}) expectRefused(target, name, object(destroyedSprite));
  // Goes on past the last note at 2000. From position 0 alone that is 300 steps of 1000/120 ms,
  // each one using the fields that were just targeted.
  runTo(2500);
  EXPECT_EQ(play->scoreTxt.get(), shown);
  EXPECT_NE(play->scoreTxt->text.find("Score"), std::string::npos) << play->scoreTxt->text;
}

// The list fields take a whole array of their kind: every item is checked
// first, so one item of another kind (or a null among objects) refuses the
// array and the list keeps its items.
TEST_F(PlayStateFieldsTest, ListFieldsAreWrittenWholeByNameAndCheckEveryItem) {
  setting("botplay", rt::Dynamic(true));
  start(makeChart("Wobbet", 100, {{{500, 0}, {700, 1}, {2000, 2}}}));
  const rt::Dynamic target = of(*play);
  // The value holds its own reference, so the note stays alive when the play's list is replaced by
  // a shorter one.
  const rt::Dynamic aNote(rt::Ref<rt::Object>(play->unspawnNotes.back()));
  const rt::Dynamic aWiggle = object(rt::make<WiggleEffect>());
  const rt::Dynamic aSprite = object(rt::make<brindlekit::BkSprite>());
  struct Row {
    const char* name;
    rt::Dynamic accepted;
    // Values that must be refused whole: arrays with an unfitting item, or something that is not
    // an array.
    std::vector<rt::Dynamic> refused;
  };
  // In several rows the wrong item comes after a good one, as in {aNote, aSprite}. A write that
  // stored items while checking them would have changed the list before reaching the bad one. A
  // single item without an array around it is refused too, and the repeated wiggle shows that
  // duplicates are allowed.
  const std::vector<Row> rows = {
      {"unspawnNotes", list({aNote}), {list({aNote, aSprite}), list({aNote, rt::Dynamic()}), rt::Dynamic(aNote)}},
      {"luaWiggles", list({aWiggle, aWiggle}), {list({aWiggle, aSprite}), list({rt::Dynamic()}), aWiggle}},
      {"saveNotes", list({rt::Dynamic(500.0), rt::Dynamic(700)}),
       {list({rt::Dynamic(1.5), rt::Dynamic("2")}), rt::Dynamic(3.0)}},
      {"hits", list({rt::Dynamic(-12.5)}), {list({rt::Dynamic(true)}), rt::Dynamic()}},
      {"dialogue", list({rt::Dynamic("zov:hey"), rt::Dynamic("tolp:ho")}),
       {list({rt::Dynamic("zov:hey"), rt::Dynamic(3)}), rt::Dynamic("zov:hey")}},
      {"notesHitArray", list({rt::Dynamic(1000.0), rt::Dynamic(2000.5)}),
       {list({rt::Dynamic("soon")}), list({rt::Dynamic(1e300)}), list({rt::Dynamic(std::nan(""))})}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    rt::Reflect::setProperty(target, row.name, row.accepted);
    // Copies the items out, because the array returned by name may be a temporary that ends with
    // this statement.
    const auto written = rt::Reflect::getProperty(target, row.name).asArray()->items;
    const auto& expected = row.accepted.asArray()->items;
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < written.size(); ++i) {
      // Numbers are compared by value, since an Int such as 700 may come back as the Float 700.0
      // from a list of doubles. Texts and objects are compared as they are.
      if (expected[i].isNumber()) {
        EXPECT_DOUBLE_EQ(written[i].toFloat(), expected[i].toFloat());
      } else {
        EXPECT_EQ(written[i], expected[i]);
      }
    }
    for (const rt::Dynamic& wrong : row.refused) {
      expectRefused(target, row.name, wrong);
      // The size alone tells the difference for most refused arrays, for example two items against
      // the one note that was accepted.
      EXPECT_EQ(rt::Reflect::getProperty(target, row.name).asArray()->items.size(), expected.size())
          << "a refused array changes nothing";
    }
  }
  // What the play then does with them: the one note left is the one spawned,
  // and the dialogue lines are the play's own.
  EXPECT_EQ(play->unspawnNotes.size(), 1u);
  // The list began with the chart's notes and now holds just the one written, checked by pointer
  // on the C++ side.
  EXPECT_EQ(play->unspawnNotes.front().get(), aNote.asInstance().get());
  EXPECT_EQ(play->dialogue, (std::vector<std::string>{"zov:hey", "tolp:ho"}));
  // The Int 700 was stored as a double beside 500.0, in the order given.
  EXPECT_EQ(play->saveNotes, (std::vector<double>{500.0, 700.0}));
}

}  // namespace
}  // namespace beatwick::test
