// The game's shell, options and video classes reachable by name with every
// member their documents list: the asset path rules, the library
// registration, the loading screen, the customisation screen, the replay
// browser, the options entries and categories, the video handlers, the
// video registry and the cut-scene screen. A class that lands later gets a
// row here.
#include <gtest/gtest.h>

#include <cmath>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkState.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/ClassCompleteness.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/util/BkSave.h"
#include "display/Bitmap.h"
#include "runtime/AnonObject.h"
#include "runtime/Convert.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"
#include "source/cutscene/CutsceneReflection.h"
#include "source/cutscene/GlobalVideo.h"
#include "source/cutscene/VideoHandler.h"
#include "source/cutscene/WebmHandler.h"
#include "source/menus/Alphabet.h"
#include "source/options/OptionsReflection.h"
#include "source/options/entries/AccuracyOption.h"
#include "source/play/PlayState.h"
#include "source/editor/ChartingState.h"
#include "source/modchart/ModchartStateReflection.h"
#include "source/song/Replay.h"
#include "source/stage/BackgroundDancer.h"
#include "source/stage/BackgroundGirls.h"
#include "source/stage/Character.h"
#include "source/stage/HealthIcon.h"
#include "source/stage/WiggleEffect.h"
#include "source/stage/Zovrel.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/MultiCallback.h"
#include "source/shell/Paths.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
using brindlekit::testing::ClassRow;
using brindlekit::testing::MemberRow;
using brindlekit::testing::method;
using brindlekit::testing::methods;
using brindlekit::testing::readable;
using brindlekit::testing::reads;
using brindlekit::testing::staticMethods;
using brindlekit::testing::staticReadable;
using brindlekit::testing::staticWritable;
using brindlekit::testing::writable;
using brindlekit::testing::operator+;
using D = rt::Dynamic;

// These helpers make a new object on each call and wrap it as a dynamic value, so rows do not
// share the objects they write.
D state() { return D(rt::make<brindlekit::BkState>()); }
D sprite() { return D(rt::make<brindlekit::BkSprite>()); }
D text() { return D(rt::make<brindlekit::BkText>(0, 0, 0, "probe")); }
D list(std::vector<D> items) { return D(rt::make<rt::DynamicArray>(std::move(items))); }
// The element type is part of the group's type, so this one suits members that hold plain sprites.
// The replay browser's list of rows needs a group of Alphabet instead and builds it in place.
D spriteGroup() { return D(rt::make<brindlekit::BkTypedGroup<brindlekit::BkSprite>>()); }

// Each row names a class, gives a function that makes its constructor arguments, or null for none,
// and lists its members; the plus sign joins member lists. A reads entry states the value expected
// after construction and comes before a writable entry for the same member: LoadingState is made
// with true, so stopMusic reads true before false is written. The rows come from a function, not a
// constant, so that their states, sprites and cameras are made in the test body, after SetUp has
// created the game.
std::vector<ClassRow> shellRows() {
  return {
      {"Paths", nullptr,
       std::vector<MemberRow>{staticReadable("SOUND_EXT"), staticWritable("currentLevel", D("week2"))} +
           staticMethods({"getPreloadPath", "getLibraryPathForce", "getLibraryPath", "getPath", "setCurrentLevel",
                          "file", "txt", "xml", "json", "lua", "luaImage", "sound", "soundRandom", "music", "inst",
                          "voices", "image", "font", "getSparrowAtlas", "getPackerAtlas"})},
      {"ManifestResources", nullptr,
       std::vector<MemberRow>{staticWritable("rootPath", D("data/")), staticWritable("preloadLibraries", list({})),
                              staticWritable("preloadLibraryNames", list({D("songs"), D("shared")}))} +
           staticMethods({"init"})},
      {"LoadingState", [] { return std::vector<D>{state(), D(true)}; },
       std::vector<MemberRow>{reads("stopMusic", D(true)), reads("danceLeft", D(false)), writable("target", state()),
                              writable("stopMusic", D(false)),
                              writable("callbacks", D(rt::make<MultiCallback>([] {}))), writable("logo", sprite()),
                              writable("duvDance", sprite()), writable("danceLeft", D(true))} +
           methods({"checkLoadSong", "checkLibrary", "onLoad"}) +
           staticMethods({"getSongPath", "getVocalPath", "loadAndSwitchState", "getNextState", "initSongsManifest"})},
      {"GameplayCustomizeState", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{reads("defaultX", D(569)), reads("defaultY", D(310)), writable("defaultX", D(10.5)),
                              writable("defaultY", D(20.5)), writable("background", sprite()),
                              writable("curt", sprite()), writable("front", sprite()), writable("sick", sprite()),
                              writable("text", text()), writable("blackBorder", sprite()), writable("zov", D()),
                              writable("tolp", D()), writable("strumLine", sprite()),
                              writable("strumLineNotes", spriteGroup()), writable("playerStrums", spriteGroup()),
                              writable("camHUD", D(rt::make<brindlekit::BkCamera>()))} +
           methods({"generateStaticArrows"})},
      {"LoadReplayState", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{
           reads("curSelected", D(0)), reads("isSettingControl", D(false)), writable("selector", text()),
           writable("curSelected", D(2)), writable("songs", list({[] {
                                                      // The song entry is filled inside a lambda that is
                                                      // called on the spot, because its fields have to be
                                                      // set one by one before it can stand in the list. It
                                                      // carries a name, a week and a character.
                                                      auto song = rt::make<rt::AnonObject>();
                                                      song->set("songName", D("Dimbaloo"));
                                                      song->set("week", D(1));
                                                      song->set("songCharacter", D("zov"));
                                                      return D(song);
                                                    }()})),
           writable("controlsStrings", list({D("replay-wobbet- EASY")})),
           writable("actualNames", list({D("replay-wobbet-time1.vestoReplay")})),
           writable("grpControls", D(rt::make<brindlekit::BkTypedGroup<Alphabet>>())),
           writable("versionShit", text()), writable("poggerDetails", text()), writable("isSettingControl", D(true))} +
           methods({"addSong", "addWeek", "changeSelection", "getWeekNumbFromSong"})},
  };
}

// Every entry is made by name with its description; its row text shows that
// its own updateDisplay ran when it was made.
struct EntryRow {
  // The class name used for the lookup, so it has to match the registered spelling exactly, as in
  // CpuStrums or BotPlay, which lack the Option ending.
  const char* name;
  // The row text expected right after construction. Null leaves the text unchecked for that entry;
  // the rest of its members are still checked.
  const char* display;
  // True only for the scroll speed, safe frames and frame cap entries.
  bool acceptValues;
};

// Plain data, so it can be built before a game exists. Texts such as "FPS Counter off" include a
// setting's state and therefore hold for the settings the fixture starts with: a changed default
// needs a changed text here.
const std::vector<EntryRow> kEntries = {
    {"AccuracyOption", "Accuracy on", false},
    {"FPSOption", "FPS Counter off", false},
    {"GhostTapOption", "Ghost Tapping", false},
    {"CpuStrums", "CPU Strums stay static", false},
    {"ScrollSpeedOption", "Scroll Speed", true},
    {"Judgement", "Safe Frames", true},
    {"OffsetMenu", "Time your offset", false},
    {"DistractionsAndEffectsOption", "Distractions on", false},
    {"DownscrollOption", "Upscroll", false},
    {"FPSCapOption", "FPS Cap", true},
    {"CustomizeGameplay", "Customize Gameplay", false},
    {"FlashingLightsOption", "Flashing Lights on", false},
    {"SongPositionOption", nullptr, false},
    {"WatermarkOption", nullptr, false},
    {"BotPlay", nullptr, false},
    {"AccuracyDOption", nullptr, false},
    {"NPSDisplayOption", nullptr, false},
    {"ReplayOption", nullptr, false},
    {"ResetButtonOption", nullptr, false},
    {"RainbowFPSOption", nullptr, false},
};

// Shared by Option itself, the entries in the table and DFJKOption, so a member added here is
// demanded of all of them. The written values differ from the ones the entries are built with:
// "Other" replaces the description "Probe".
std::vector<MemberRow> optionMembers() {
  return std::vector<MemberRow>{writable("description", D("Other")), writable("display", D("Row")),
                                writable("acceptValues", D(true))} +
         methods({"getDisplay", "getAccept", "getDescription", "getValue", "press", "updateDisplay", "left", "right"});
}

// Builds the base class row first, then one row per table entry, then the two classes whose
// constructors take something other than a single description.
std::vector<ClassRow> optionRows() {
  // Option gets no constructor arguments, and no starting values are expected of it.
  std::vector<ClassRow> rows{{"Option", nullptr, optionMembers()}};
  for (const EntryRow& entry : kEntries) {
    // The description must read back as the "Probe" passed to the constructor. These expectations
    // go ahead of optionMembers, whose writes change the same members. FPSCapOption ends up with
    // three values to read, three to write and eight methods.
    std::vector<MemberRow> members{reads("description", D("Probe")), reads("acceptValues", D(entry.acceptValues))};
    // The null test is needed because some entries have no expected text, and a null pointer must
    // not be turned into a string value.
    if (entry.display) members.push_back(reads("display", D(entry.display)));
    // The argument function captures nothing, since each entry in the table is made with the same
    // single description.
    rows.push_back({entry.name, [] { return std::vector<D>{D("Probe")}; }, members + optionMembers()});
  }
  // This entry takes the controls object instead of a description. Null is passed for it, so only
  // the row text is expected at the start, and the controls member is also written with null.
  rows.push_back({"DFJKOption", [] { return std::vector<D>{D()}; },
                  std::vector<MemberRow>{reads("display", D("Key Bindings")), writable("controls", D())} +
                      optionMembers()});
  // One real option, used both as the category's first content and as the content of the list
  // written to it.
  const D accuracy(rt::make<AccuracyOption>("Display accuracy information."));
  // The option is captured by value because the function is called after optionRows has returned;
  // a reference to the local would be dangling by then.
  rows.push_back({"OptionCategory", [accuracy] { return std::vector<D>{D("Appearance"), list({accuracy})}; },
                  std::vector<MemberRow>{reads("_name", D("Appearance")), writable("_name", D("Misc")),
                                         writable("_options", list({accuracy}))} +
                      methods({"getName", "getOptions", "addOption", "removeOption"})});
  return rows;
}

// The part that both video handlers share. VideoState's source and the path written here are the
// same kind of relative asset path, and the flags are all written as true.
std::vector<MemberRow> handlerMembers() {
  return std::vector<MemberRow>{writable("vidPath", D("assets/videos/varno/varno.webm")), writable("stopped", D(true)),
                                writable("restarted", D(true)), writable("played", D(true)),
                                writable("ended", D(true)), writable("paused", D(true))} +
         methods({"source", "play", "stop", "restart", "pause", "resume", "togglePause", "clearPause", "show", "hide",
                  "alpha", "unalpha", "update"});
}

// Each handler row adds its own members to the shared ones. WebmHandler expects an empty vidPath
// first, and the shared rows then write one. GlobalVideo's rows store new handlers and flags in
// static members, which outlive the test unless TearDown clears them. GameDimensions is only read,
// so nothing here requires its width and height to be writable.
std::vector<ClassRow> videoRows() {
  return {
      {"WebmHandler", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{reads("initialized", D(false)), reads("vidPath", D("")), writable("webm", D()),
                              writable("io", D()), writable("initialized", D(true))} +
           handlerMembers() + methods({"makePlayer", "updatePlayer", "onPlay", "onStop", "onRestart", "onEnd"})},
      {"VideoHandler", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{writable("netStream", state()), writable("video", D(rt::make<display::Bitmap>())),
                              writable("ignoreShit", D(true))} +
           handlerMembers() +
           methods({"init1", "init2", "client_onMetaData", "netConnection_onNetStatus", "netStream_onAsyncError",
                    "onPlay", "onEnd", "onStop", "onRestart"})},
      {"GlobalVideo", nullptr,
       std::vector<MemberRow>{staticWritable("webm", D(rt::make<WebmHandler>())),
                              staticWritable("video", D(rt::make<VideoHandler>())), staticWritable("isWebm", D(true)),
                              staticWritable("daAlpha1", D(0.5)), staticWritable("daAlpha2", D(0.75))} +
           staticMethods({"setWebm", "getWebm", "setVid", "getVid", "get", "calc"})},
      {"GameDimensions", nullptr, {staticReadable("width"), staticReadable("height")}},
      {"VideoState", [] { return std::vector<D>{D("assets/videos/varno/varno.webm"), state()}; },
       {reads("leSource", D("assets/videos/varno/varno.webm")), reads("notDone", D(true)),
        reads("pauseText", D("Press P To Pause/Unpause")), writable("leSource", D("other.webm")),
        writable("transClass", state()), writable("txt", text()), writable("fuckingVolume", D(0.5)),
        writable("notDone", D(false)), writable("vidSound", D(rt::make<brindlekit::BkSound>())),
        writable("useSound", D(true)), writable("soundMultiplier", D(0.25)), writable("prevSoundMultiplier", D(0.5)),
        writable("videoFrames", D(240)), writable("defaultText", D("notice")), writable("doShit", D(true)),
        writable("pauseText", D("paused"))}},
  };
}

// Classes with null in the second place, such as ChartingState and PlayState, get no constructor
// arguments here and no starting values: their rows list only members to be read and methods to be
// present.
std::vector<ClassRow> gameRows() {
  // A complete replay record, unlike the partial one in the record test further down, so the write
  // to Replay's replay member covers each field set here.
  auto record = rt::make<rt::AnonObject>();
  record->set("songName", D("wobbet"));
  record->set("songDiff", D(2));
  record->set("noteSpeed", D(2.5));
  record->set("isDownscroll", D(true));
  // The note times go through toDynamic, which turns the C++ vector into the dynamic array that
  // scripts would hand over.
  record->set("songNotes", rt::toDynamic(std::vector<double>{120.5, 480}));
  record->set("replayGameVer", D("1.0"));
  record->set("timestamp", D("2026-01-02 03:04:05"));
  return {
      {"WebmPlayer", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{reads("renderedCount", D(0)), reads("wasHitOnce", D(false)), reads("droppedCount", D(0))} +
           methods({"fuck", "play", "stop", "restart", "changePlaying", "removePause"})},
      {"Replay", [] { return std::vector<D>{D("na")}; },
       std::vector<MemberRow>{reads("path", D("na")), writable("path", D("replay-wobbet-time1.vestoReplay")),
                              writable("replay", D(record)), reads("loadError", D("")), method("LoadFromJSON"),
                              brindlekit::testing::staticMethod("LoadReplay"), brindlekit::testing::staticMethod("folder"), staticReadable("version")}},
      {"ChartingState", nullptr,
       std::vector<MemberRow>{readable("stepperLength"), readable("stepperSectionBPM"), readable("check_mustHitSection"),
                              readable("stepperSusLength"), readable("_song"), readable("lastNote"), readable("_file"),
                              staticReadable("lastSection")} +
           methods({"addSongUI", "addSectionUI", "addNoteUI", "updateSectionUI", "updateNoteUI", "getYfromStrum",
                    "getStrumTime", "sectionStartTime", "stepStartTime", "addNote", "deleteNote", "selectNote",
                    "changeNoteSustain", "clearSection", "copySection", "shiftNotes", "addSection", "newSection",
                    "changeSection", "resetSection", "recalculateSteps", "updateGrid", "getNotes", "loadSong",
                    "loadJson", "autosaveSong", "loadAutosave", "saveLevel", "onSaveComplete", "clearSong",
                    "loadLevel"})},
      {"ModchartState", nullptr,
       std::vector<MemberRow>{staticReadable("luaSprites")} +
           methods({"getActorByName", "getPropertyByName", "convert", "makeLuaSprite", "changeTolpCharacter",
                    "changeZovrelCharacter"})},
      {"PlayState", nullptr, methods({"keyShit", "goodNoteHit", "noteMiss", "noteCheck", "getKeyPresses"})},
  };
}

// Gives each test a game, a bound save and freshly built player settings, and registers the
// classes that the tests find by name. The tests depend on this because a class is looked up from
// its name at run time, not through its C++ type.
class ClassCompletenessTest : public GameTest {
 protected:
  void SetUp() override {
    // The base set-up runs first and, in TearDown, its counterpart runs last, so everything here
    // lives inside it.
    GameTest::SetUp();
    game = rt::make<brindlekit::BkGame>(1280, 720, nullptr, 1.0, 120, 120, true);
    // A failed bind ends SetUp at this point, and the framework then skips the test body, so no
    // test runs on settings without a save behind them.
    ASSERT_TRUE(BkG::save->bind("completeness-test"));
    VestoEngineData::initSave();
    // Resetting before init drops whatever player settings an earlier test in the same process
    // left behind.
    PlayerSettings::reset();
    PlayerSettings::init();
    // Registration has to come before the first lookup. A new class tested by name needs its call
    // in this list as well as its row, unless one of the grouped calls already covers it.
    OptionsReflection::registerClasses();
    CutsceneReflection::registerClasses();
    PlayState::registerClass();
    Replay::registerClass();
    ChartingState::registerClass();
    ModchartStateReflection::registerClass();
    Zovrel::registerClass();
    HealthIcon::registerClass();
    BackgroundGirls::registerClass();
    BackgroundDancer::registerClass();
    WiggleEffect::registerClass();
    Character::registerClass();
  }
  // Undoes the set-up from the inside out: shared statics first, then the game, then the base
  // fixture.
  void TearDown() override {
    PlayerSettings::reset();
    // The video rows store handlers in these statics and set isWebm to true. Clearing them
    // releases the handlers while the game still exists and keeps the next test from starting with
    // them.
    GlobalVideo::webm = nullptr;
    GlobalVideo::video = nullptr;
    GlobalVideo::isWebm = false;
    game = nullptr;
    GameTest::TearDown();
  }

  // Keeps the game alive for the length of the test; TearDown drops it explicitly, before the base
  // fixture goes.
  rt::Ref<brindlekit::BkGame> game;
};

TEST_F(ClassCompletenessTest, ShellScreensByName) { brindlekit::testing::checkClasses(shellRows()); }

// A failure for a single entry points to its row in kEntries, one for all entries to
// optionMembers.
TEST_F(ClassCompletenessTest, OptionsEntriesAndCategoriesByName) { brindlekit::testing::checkClasses(optionRows()); }

TEST_F(ClassCompletenessTest, ReplaysEditorBridgeAndPlayStepsByName) { brindlekit::testing::checkClasses(gameRows()); }

// A replay record written by name keeps what it leaves out and refuses note
// times the replay reader would refuse.
TEST_F(ClassCompletenessTest, ReplayRecordWrittenByNameStaysReadable) {
  // Made through the class name, as a script would, with "na" in place of a replay file's name.
  const D replay = rt::Type::createInstance(rt::Type::resolveClass("Replay"), std::vector<D>{D("na")});
  auto partial = rt::make<rt::AnonObject>();
  // Sets only the note speed, so every other field must come from the record the replay already
  // had.
  partial->set("noteSpeed", D(2.5));
  rt::Reflect::setProperty(replay, "replay", D(partial));
  const D read = rt::Reflect::getProperty(replay, "replay");
  EXPECT_EQ(read.asObject()->get("noteSpeed").toFloat(), 2.5);
  // The partial record has no song name, so this is the value the new replay started with.
  EXPECT_EQ(read.asObject()->get("songName").toString(), "Wobbet");
  auto broken = rt::make<rt::AnonObject>();
  // The first time is valid and the second is not a number, so the list is bad only from its
  // second item on.
  broken->set("songNotes", rt::toDynamic(std::vector<double>{1, std::nan("")}));
  EXPECT_THROW(rt::Reflect::setProperty(replay, "replay", D(broken)), rt::Error);
  // Still empty after the refusal: the valid time 1 was not kept either, so a refused record is
  // not applied in part.
  EXPECT_EQ(rt::Reflect::getProperty(replay, "replay").asObject()->get("songNotes").asArray()->items.size(), 0u);
}

TEST_F(ClassCompletenessTest, VideoHandlersRegistryAndCutSceneByName) {
  // Runs after SetUp has registered the cut-scene classes; the statics it overwrites are put back
  // in TearDown.
  brindlekit::testing::checkClasses(videoRows());
}

// The level written by name must be one folder name, as setCurrentLevel
// requires; a refused one leaves the level as it was.
TEST_F(ClassCompletenessTest, LevelWrittenByNameStaysOneFolder) {
  // The class itself is wrapped as a value, so setting a property on it writes the static member.
  const D paths(rt::Type::resolveClass("Paths"));
  // A valid level is set first, so the loop can show that a refusal leaves it in place and does
  // not clear it.
  rt::Reflect::setProperty(paths, "currentLevel", D("week3"));
  // One case for each kind of refusal: a path that starts by climbing, one that climbs after a
  // valid folder name, an absolute path, and an empty name.
  for (const char* unsafe : {"../week3", "week3/../..", "/etc", ""}) {
    SCOPED_TRACE(unsafe);
    EXPECT_THROW(rt::Reflect::setProperty(paths, "currentLevel", D(unsafe)), rt::Error);
    // Checked after each attempt, so a level changed by one bad name is not hidden by the next.
    EXPECT_EQ(Paths::currentLevel, std::optional<std::string>("week3"));
  }
  // Null is accepted where the empty string was refused: it means no level, and the optional
  // becomes empty.
  rt::Reflect::setProperty(paths, "currentLevel", D());
  EXPECT_FALSE(Paths::currentLevel);
}

// Into play by name: the story week given (or play's own, read by name)
// picks the asset level, and the switch is requested to the target itself.
TEST_F(ClassCompletenessTest, LoadAndSwitchStateByNameSetsTheWeekLevel) {
  const D loading(rt::Type::resolveClass("LoadingState"));
  const D target = state();
  // The third argument is the story week: 4 gives the level "week4".
  const D next = rt::Reflect::callMethod(loading, "getNextState", {{target, D(false), D(4)}});
  // The returned state must be the one passed in, not a loading screen wrapped around it.
  EXPECT_TRUE(next == target);
  EXPECT_EQ(Paths::currentLevel, std::optional<std::string>("week4"));
  // SetUp has already registered this class, so registering it twice has to be harmless. The next
  // call depends on it, because the week is read from PlayState by name.
  PlayState::registerClass();
  // The story week is a static shared with other tests, so its value is saved here and put back at
  // the end. A failed EXPECT does not leave the function, so the restoring line is still reached.
  const int savedWeek = PlayState::storyWeek;
  PlayState::storyWeek = 2;
  // With the week left out, PlayState's own is used: 2 gives "week2". That differs from the
  // "week4" set above, so a call that changed nothing would be noticed.
  rt::Reflect::callMethod(loading, "getNextState", {{target}});
  EXPECT_EQ(Paths::currentLevel, std::optional<std::string>("week2"));
  PlayState::storyWeek = savedWeek;
}

// The members each screen, entry and bridge lists, looked up on its own class.
// Asset paths
TEST_F(ClassCompletenessTest, ListedAssetPaths) {
  // The tests from here on pass only names, with no constructor arguments and no values. They show
  // that a member can be found, while the row functions above also say what it holds and what can
  // be written to it.
  brindlekit::testing::checkClasses({
      {"Paths", nullptr, brindlekit::testing::statics({"currentLevel"}) + brindlekit::testing::staticMethods({"getPreloadPath", "getLibraryPathForce", "getLibraryPath", "getPath", "setCurrentLevel", "file", "txt", "xml", "json", "lua", "luaImage", "sound", "soundRandom", "music", "inst", "voices", "image", "font", "getSparrowAtlas", "getPackerAtlas"})},
  });
}

// Option entries
TEST_F(ClassCompletenessTest, ListedOptionEntries) {
  // FPSCapOption is listed for getValue alone, to find that method on the entry as well as on the
  // Option base.
  brindlekit::testing::checkClasses({
      {"Option", nullptr, brindlekit::testing::members({"description", "display", "acceptValues"})},
      {"OptionCategory", nullptr, brindlekit::testing::members({"_options", "_name"}) + brindlekit::testing::methods({"getName", "addOption"})},
      {"FPSCapOption", nullptr, brindlekit::testing::methods({"getValue"})},
  });
}

// Gameplay customisation screen
TEST_F(ClassCompletenessTest, ListedGameplayCustomisationScreen) {
  // Adds create, update and beatHit, the methods the engine drives a screen with, which the
  // matching row in shellRows leaves out.
  brindlekit::testing::checkClasses({
      {"GameplayCustomizeState", nullptr, brindlekit::testing::members({"defaultX", "defaultY", "background", "curt", "front", "sick", "text", "blackBorder", "zov", "tolp", "strumLine", "strumLineNotes", "playerStrums", "camHUD"}) + brindlekit::testing::methods({"create", "update", "beatHit", "generateStaticArrows"})},
  });
}

// Replay browser
TEST_F(ClassCompletenessTest, ListedReplayBrowser) {
  // Repeats the names from the LoadReplayState row in shellRows, so a renamed member has to be
  // changed in both places.
  brindlekit::testing::checkClasses({
      {"LoadReplayState", nullptr, brindlekit::testing::members({"selector", "curSelected", "songs", "controlsStrings", "actualNames", "grpControls", "versionShit", "poggerDetails", "isSettingControl"}) + brindlekit::testing::methods({"addSong", "addWeek", "getWeekNumbFromSong", "changeSelection"})},
  });
}

// Asset library registration
TEST_F(ClassCompletenessTest, ListedAssetLibraryRegistration) {
  // All of these belong to the class itself, so they are looked up as statics and no instance is
  // involved.
  brindlekit::testing::checkClasses({
      {"ManifestResources", nullptr, brindlekit::testing::statics({"rootPath", "preloadLibraries", "preloadLibraryNames"}) + brindlekit::testing::staticMethods({"init"})},
  });
}

// Loading screen
TEST_F(ClassCompletenessTest, ListedLoadingScreen) {
  // Splits the names by owner: the three loading steps belong to an instance, while switching
  // states and building song paths are static and work without one.
  brindlekit::testing::checkClasses({
      {"LoadingState", nullptr, brindlekit::testing::members({"target", "stopMusic", "callbacks", "logo", "duvDance", "danceLeft"}) + brindlekit::testing::methods({"checkLoadSong", "checkLibrary", "onLoad"}) + brindlekit::testing::staticMethods({"loadAndSwitchState", "getNextState", "getSongPath", "getVocalPath", "initSongsManifest"})},
  });
}

// Player character
TEST_F(ClassCompletenessTest, ListedPlayerCharacter) {
  // Zovrel has no row in the functions above, so this is its only check here, and it relies on the
  // registration in SetUp.
  brindlekit::testing::checkClasses({
      {"Zovrel", nullptr, brindlekit::testing::members({"stunned"}) + brindlekit::testing::methods({"update"})},
  });
}

// Health icon
TEST_F(ClassCompletenessTest, ListedHealthIcon) {
  // Like Zovrel, HealthIcon is covered only here.
  brindlekit::testing::checkClasses({
      {"HealthIcon", nullptr, brindlekit::testing::members({"sprTracker"}) + brindlekit::testing::methods({"update"})},
  });
}

// Video players
TEST_F(ClassCompletenessTest, ListedVideoPlayers) {
  // WebmPlayer is also asked for position, size, visibility, alpha and name, which its row in
  // gameRows does not list. For the two handlers the list is shorter than the rows in videoRows,
  // which remain the fuller check.
  brindlekit::testing::checkClasses({
      {"WebmPlayer", nullptr,
       brindlekit::testing::members({"renderedCount", "wasHitOnce", "visible", "alpha", "x", "y", "width", "height",
                                     "name"}) +
           brindlekit::testing::methods({"fuck", "changePlaying", "removePause", "play", "stop", "restart"})},
      {"GameDimensions", nullptr, brindlekit::testing::statics({"width", "height"})},
      {"GlobalVideo", nullptr, brindlekit::testing::statics({"webm", "video", "isWebm", "daAlpha1", "daAlpha2"})},
      {"WebmHandler", nullptr, brindlekit::testing::members({"webm", "vidPath", "io", "initialized", "stopped", "restarted", "played", "ended", "paused"}) + brindlekit::testing::methods({"makePlayer", "updatePlayer", "onPlay"})},
      {"VideoHandler", nullptr, brindlekit::testing::members({"netStream", "video", "vidPath", "ignoreShit", "stopped", "restarted", "played", "ended", "paused"}) + brindlekit::testing::methods({"init1", "init2", "client_onMetaData", "netConnection_onNetStatus", "netStream_onAsyncError", "onPlay", "play", "stop", "restart", "alpha", "source", "togglePause"})},
  });
}

// Video cut-scene screen
TEST_F(ClassCompletenessTest, ListedVideoCutSceneScreen) {
  // Adds create and update to the fields that the VideoState row already reads and writes.
  brindlekit::testing::checkClasses({
      {"VideoState", nullptr, brindlekit::testing::members({"leSource", "transClass", "txt", "fuckingVolume", "notDone", "vidSound", "useSound", "soundMultiplier", "prevSoundMultiplier", "videoFrames", "defaultText", "doShit", "pauseText"}) + brindlekit::testing::methods({"create", "update"})},
  });
}

// Stage dancers
TEST_F(ClassCompletenessTest, ListedStageDancers) {
  // Only BackgroundGirls is looked up, although SetUp registers BackgroundDancer too.
  brindlekit::testing::checkClasses({
      {"BackgroundGirls", nullptr, brindlekit::testing::methods({"dance", "getScared"})},
  });
}

// Wave effect
TEST_F(ClassCompletenessTest, ListedWaveEffect) {
  // This class is looked up with its package in front, unlike the others in these tests; the name
  // must match the one it is registered under.
  brindlekit::testing::checkClasses({
      {"beatwick.WiggleEffect", nullptr, brindlekit::testing::members({"shader", "effectType", "waveSpeed", "waveFrequency", "waveAmplitude"}) + brindlekit::testing::methods({"update"})},
  });
}

// Modchart bridge
TEST_F(ClassCompletenessTest, ListedModchartBridge) {
  // Script sprites are kept in a static, so luaSprites is looked up on the class, while the
  // bridge's functions are looked up as instance methods.
  brindlekit::testing::checkClasses({
      {"ModchartState", nullptr, brindlekit::testing::methods({"convert", "getActorByName", "makeLuaSprite", "getPropertyByName", "changeTolpCharacter", "changeZovrelCharacter"}) + brindlekit::testing::statics({"luaSprites"})},
  });
}

}  // namespace
}  // namespace beatwick::test
