// The modchart bridge: creation and teardown, the globals it publishes, hooks
// called by name, the dispatcher's rules and how script errors are handled.
#include <cmath>

#include "brindlekit/util/BkSave.h"
#include "source/settings/SaveValue.h"
#include "source/song/Conductor.h"
#include "tests/source/modchart/ModchartTestSupport.h"

namespace beatwick::test {
namespace {

using ModchartStateTest = ModchartTest;

// Checks the globals in two stages: first as the pairs initialGlobals returns, where position and
// value both count, then from inside Lua after open has published them.
TEST_F(ModchartStateTest, GlobalsAreSetInOrderWithThePlaysValues) {
  // A saved scrollSpeed of 1.0 lets the chart's own speed through, so scrollspeed is expected to
  // be the 2.5 of FakePlay::chartSpeed. The last lines of this test save 1.5 and see that value
  // win over the chart's.
  brindlekit::BkG::save->data->set("scrollSpeed", 1.0);
  brindlekit::BkG::save->data->set("fpsCap", 144);
  brindlekit::BkG::save->data->set("downscroll", true);
  // At 100 BPM a beat lasts 60000 / 100 = 600 ms. The crochet expected below is 150, a quarter of
  // that, so scripts get the length of a step under this name.
  Conductor::changeBPM(100);
  play->hud->set_zoom(0.9);
  play->hud->set_angle(3);
  const std::vector<std::pair<const char*, double>> expected{
      {"difficulty", 2},         {"bpm", 100},           {"scrollspeed", 2.5},    {"fpsCap", 144},
      {"downscroll", 1},         {"curStep", 0},         {"curBeat", 0},          {"crochet", 150},
      {"safeZoneOffset", Conductor::safeZoneOffset},     {"hudZoom", 0.9},        {"cameraZoom", 1},
      {"cameraAngle", 0},        {"camHudAngle", 3},     {"followXOffset", 0},    {"followYOffset", 0},
      {"showOnlyStrums", 0},     {"strumLine1Visible", 1}, {"strumLine2Visible", 1}, {"screenWidth", 1280},
      {"screenHeight", 720},     {"windowWidth", 1280},  {"windowHeight", 720},   {"hudWidth", 1280},
      {"hudHeight", 720},        {"mustHit", 0},         {"strumLineY", 50},
  };
  const auto globals = ModchartState::initialGlobals(*play);
  // The loop indexes globals by the size of expected, so a shorter list has to stop the test here
  // before it is read past its end.
  ASSERT_EQ(globals.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_STREQ(globals[i].first, expected[i].first) << i;
    EXPECT_DOUBLE_EQ(globals[i].second, expected[i].second) << expected[i].first;
  }

  // An empty script is enough, because the bridge publishes the globals itself.
  open("");
  // Every global reaches Lua as a number: flags too, so 0 still tests true.
  EXPECT_EQ(value("downscroll"), rt::Dynamic(1.0));
  EXPECT_EQ(value("type(showOnlyStrums)"), rt::Dynamic("number"));
  EXPECT_EQ(value("crochet"), rt::Dynamic(150.0));
  // songPos is not in the list above, so Lua sees an undefined name, whose nil converts to null.
  EXPECT_TRUE(value("songPos").isNull());

  // Index 2 is scrollspeed. The call reads the save again each time, so a changed setting shows
  // without a new play; the order checked above is what makes the fixed index valid.
  brindlekit::BkG::save->data->set("scrollSpeed", 1.5);
  EXPECT_DOUBLE_EQ(ModchartState::initialGlobals(*play)[2].second, 1.5);
}

// The receptors are moved before open, so the script's defaults come from the moved positions.
// Rounding goes down and not toward zero: -3.5 becomes -4, where truncation would give -3, and an
// angle of 44.9 becomes 44.
TEST_F(ModchartStateTest, ReceptorDefaultsAreRoundedDown) {
  play->receptors[1]->set_x(-3.5);
  play->receptors[2]->set_angle(44.9);
  open("");
  EXPECT_EQ(value("defaultStrum0X"), rt::Dynamic(50.0));
  EXPECT_EQ(value("defaultStrum1X"), rt::Dynamic(-4.0));
  EXPECT_EQ(value("defaultStrum2X"), rt::Dynamic(275.0));  // 50 + 225.4
  EXPECT_EQ(value("defaultStrum2Angle"), rt::Dynamic(44.0));
  EXPECT_EQ(value("defaultStrum7Y"), rt::Dynamic(40.0));
  // FakePlay makes eight receptors, numbered 0 to 7, so strum8 is the first name without a value.
  EXPECT_TRUE(value("defaultStrum8X").isNull());
  EXPECT_TRUE(traced("Adding strum7"));
}

// Pins the names and their order through the table the bridge registers from, then asks Lua for
// each one. Adding, removing or moving a function means changing this list as well.
TEST_F(ModchartStateTest, TheNinetyFiveFunctionsInRegistrationOrder) {
  const std::vector<std::string> expected{
      "makeSprite", "changeTolpCharacter", "changeZovrelCharacter", "getProperty", "destroySprite", "setHudAngle",
      "setHealth", "setHudPosition", "getHudX", "getHudY", "setCamPosition", "getCameraX", "getCameraY", "setCamZoom",
      "setHudZoom", "setStrumlineY", "getRenderedNotes", "getRenderedNoteX", "getRenderedNoteY",
      "getRenderedNoteType", "isSustain", "isParentSustain", "getRenderedNoteParentX", "getRenderedNoteParentY",
      "getRenderedNoteHit", "getRenderedNoteCalcX", "anyNotes", "getRenderedNoteStrumtime", "getRenderedNoteScaleX",
      "setRenderedNotePos", "setRenderedNoteAlpha", "setRenderedNoteScale", "getRenderedNoteWidth",
      "setRenderedNoteAngle", "setActorX", "setActorAccelerationX", "setActorDragX", "setActorVelocityX",
      "playActorAnimation", "setActorAlpha", "setActorY", "setActorAccelerationY", "setActorDragY",
      "setActorVelocityY", "setActorAngle", "setActorScale", "setActorScaleXY", "setActorFlipX", "setActorFlipY",
      "getActorWidth", "getActorHeight", "getActorAlpha", "getActorAngle", "getActorX", "getActorY", "setWindowPos",
      "getWindowX", "getWindowY", "resizeWindow", "getScreenWidth", "getScreenHeight", "getWindowWidth",
      "getWindowHeight", "tweenCameraPos", "tweenCameraAngle", "tweenCameraZoom", "tweenHudPos", "tweenHudAngle",
      "tweenHudZoom", "tweenPos", "tweenPosXAngle", "tweenPosYAngle", "tweenAngle", "tweenCameraPosOut",
      "tweenCameraAngleOut", "tweenCameraZoomOut", "tweenHudPosOut", "tweenHudAngleOut", "tweenHudZoomOut",
      "tweenPosOut", "tweenPosXAngleOut", "tweenPosYAngleOut", "tweenAngleOut", "tweenCameraPosIn",
      "tweenCameraAngleIn", "tweenCameraZoomIn", "tweenHudPosIn", "tweenHudAngleIn", "tweenHudZoomIn", "tweenPosIn",
      "tweenPosXAngleIn", "tweenPosYAngleIn", "tweenAngleIn", "tweenFadeIn", "tweenFadeOut"};
  std::vector<std::string> names;
  for (const ModchartFunction& function : ModchartState::functions()) names.emplace_back(function.name);
  EXPECT_EQ(names, expected);
  open("");
  // type() of an undefined global gives "nil" and raises no error, so a missing function fails the
  // comparison under its own name and the loop carries on.
  for (const std::string& name : expected) EXPECT_EQ(value("type(" + name + ")"), rt::Dynamic("function")) << name;
}

// Each hook appends one entry to calls, so the joined text at the end proves the order of the
// calls as well as their arguments.
TEST_F(ModchartStateTest, HooksAreCalledByNameWithTheirArguments) {
  open(R"(
    calls = {}
    function start(song) table.insert(calls, "start " .. song) end
    function beatHit(beat) table.insert(calls, "beat " .. beat .. " " .. curBeat) end
    function playerOneSing(lane, position) table.insert(calls, "sing " .. lane .. " " .. position) end
    function keyPressed(word) table.insert(calls, "key " .. word) end
  )");
  bridge->executeState("start", {rt::Dynamic("Wobbet")});
  // beatHit reads the global curBeat next to its argument, so the global has to be set before the
  // hook runs. The int argument 4 and the global 4.0 both print as 4, giving "beat 4 4".
  bridge->setVar("curBeat", 4.0);
  bridge->executeState("beatHit", {rt::Dynamic(4)});
  bridge->executeState("playerOneSing", {rt::Dynamic(2), rt::Dynamic(1234.5)});
  bridge->executeState("keyPressed", {rt::Dynamic("left")});
  EXPECT_EQ(value("table.concat(calls, '|')"), rt::Dynamic("start Wobbet|beat 4 4|sing 2 1234.5|key left"));

  // A hook the script does not define is skipped without a word.
  traces.clear();
  // callLua hands back the Lua status: 0 when the hook ran and LUA_ERRRUN when it failed. A
  // missing hook gives the error status too, and only the absence of a trace sets it apart from a
  // hook that raised.
  EXPECT_EQ(bridge->callLua("playerOneMiss", {}), rt::Dynamic(LUA_ERRRUN));
  const rt::Dynamic step[] = {rt::Dynamic(1)};
  EXPECT_EQ(bridge->executeState("stepHit", rt::Args(step)), "");
  EXPECT_TRUE(traces.empty());
  // The two skipped calls must leave nothing on the Lua stack, or it would grow with every hook a
  // script leaves out. The value() call above emptied it, so whatever is found here comes from
  // those two.
  EXPECT_EQ(lua_gettop(bridge->state()), 0);
}

// Three updates run and the second one raises. The status, the trace and the open bridge show that
// one bad frame costs only that frame.
TEST_F(ModchartStateTest, AnErrorInAHookIsLoggedWithItsNameAndPlayGoesOn) {
  open(R"(
    frames = 0
    function update(elapsed)
      frames = frames + 1
      if frames == 2 then error("bad frame") end
    end
  )");
  EXPECT_EQ(bridge->callLua("update", {rt::Dynamic(0.008)}), rt::Dynamic(0));
  EXPECT_EQ(bridge->callLua("update", {rt::Dynamic(0.008)}), rt::Dynamic(LUA_ERRRUN));
  EXPECT_TRUE(traced("Lua error in update:"));
  EXPECT_TRUE(traced("bad frame"));
  EXPECT_TRUE(bridge->isOpen());
  EXPECT_EQ(bridge->callLua("update", {rt::Dynamic(0.008)}), rt::Dynamic(0));
  // The failed call counts as well, because frames is raised before the error: 1, then 2 with the
  // error, then 3.
  EXPECT_EQ(value("frames"), rt::Dynamic(3.0));
  EXPECT_EQ(lua_gettop(bridge->state()), 0);

  // The same failure every frame is logged once, not 120 times a second.
  const size_t logged = traces.size();
  // Puts the counter back so that the next update reaches 1 + 1 = 2 and raises the same error
  // again.
  bridge->setVar("frames", 1.0);
  bridge->callLua("update", {rt::Dynamic(0.008)});
  EXPECT_EQ(traces.size(), logged);
}

// The type name passed to getVar picks the conversion. The cases cover text, numbers and booleans,
// a name that is not set, and a type name with no conversion of its own.
TEST_F(ModchartStateTest, ReadBacksConvertToTheAskedType) {
  open(R"(
    label = "12abc"
    letters = "abc"
    flag = "TRUE"
    yes = "true"
    number = 12
    truth = true
  )");
  struct Case {
    const char* name;
    const char* type;
    rt::Dynamic expected;
  };
  // Text read as a number keeps its leading digits, so "12abc" gives 12, while "abc" as an int
  // gives null. Only the exact text "true" is a true bool, so "TRUE" is false. A Lua boolean asked
  // for as a float stays a boolean, and an unknown type returns the value as it is.
  const Case cases[] = {
      {"label", "int", rt::Dynamic(12)},   {"letters", "int", rt::Dynamic()},    {"number", "int", rt::Dynamic(12.0)},
      {"flag", "bool", rt::Dynamic(false)}, {"yes", "bool", rt::Dynamic(true)}, {"truth", "float", rt::Dynamic(true)},
      {"label", "float", rt::Dynamic(12.0)}, {"missing", "float", rt::Dynamic()}, {"label", "other", rt::Dynamic("12abc")},
  };
  for (const Case& c : cases) EXPECT_EQ(bridge->getVar(c.name, c.type), c.expected) << c.name << " as " << c.type;
  // Kept out of the table because NaN is not equal to itself, so an equality check could not
  // confirm it.
  EXPECT_TRUE(std::isnan(bridge->getVar("letters", "float").toFloat()));
}

// A failed load still yields a bridge object, only a closed one, so the play can go on calling it
// without checking first.
TEST_F(ModchartStateTest, ScriptThatFailsToLoadIsReportedAndLeavesTheBridgeClosed) {
  const std::vector<std::string> broken{
      "function start( end",             // does not compile
      "error('top level fails')",        // main chunk raises
      "makeSprite('bg', 'bg', false)",   // functions exist only once the chunk has run
  };
  for (const std::string& script : broken) {
    traces.clear();
    // open dereferences the result even for a broken script, which relies on createModchartState
    // returning an object in the failure case too.
    open(script);
    EXPECT_FALSE(bridge->isOpen()) << script;
    EXPECT_EQ(ModchartState::current(), nullptr);
    EXPECT_TRUE(traced("Vesto Engine Modcharts: LUA COMPILE ERROR:\n")) << script;
    // Everything is a no-op while closed.
    EXPECT_TRUE(bridge->callLua("start", {}).isNull());
    EXPECT_TRUE(bridge->getVar("bpm", "float").isNull());
    bridge->setVar("bpm", 1.0);
    bridge->die();
  }
  // A missing file is the same report.
  std::filesystem::remove(files.file("assets/data/wobbet/modchart.lua"));
  traces.clear();
  // Called directly because open() would write the script file again before loading it.
  bridge = ModchartState::createModchartState(*play);
  EXPECT_FALSE(bridge->isOpen());
  EXPECT_TRUE(traced("LUA COMPILE ERROR:"));
}

// At most one bridge is open at a time: creating the second closes the first and takes its place
// as current().
TEST_F(ModchartStateTest, ANewBridgeClosesTheOpenOneAndDieClosesForGood) {
  ModchartState& first = open("x = 1");
  // open() below replaces the fixture's reference, so this extra one keeps the first bridge alive
  // for the isOpen() check.
  rt::Ref<ModchartState> kept(&first);
  EXPECT_EQ(ModchartState::current(), &first);
  open("x = 2");
  EXPECT_FALSE(kept->isOpen());
  EXPECT_EQ(ModchartState::current(), bridge.get());
  EXPECT_EQ(bridge->getVar("x", "float"), rt::Dynamic(2.0));
  bridge->die();
  EXPECT_EQ(ModchartState::current(), nullptr);
  EXPECT_TRUE(bridge->getVar("x", "float").isNull());
  EXPECT_TRUE(bridge->callLua("update", {rt::Dynamic(1.0)}).isNull());
  bridge->die();  // twice is fine
}

// Covers how a call crosses from Lua to C++ and back: the argument limit, missing arguments, the
// number of results, and values that have no counterpart on the other side.
TEST_F(ModchartStateTest, DispatcherRules) {
  open("");
  // Six arguments fail; fewer than read arrive as null (nil, 0, false).
  EXPECT_NE(error("setCamPosition(1, 2, 3, 4, 5, 6)").find("> 5 arguments is not supported"), std::string::npos);
  EXPECT_TRUE(lua("setHudPosition(7)").ok);
  EXPECT_EQ(play->hud->x, 7);
  EXPECT_EQ(play->hud->y, 0);
  // A function with no result gives Lua nothing; one with a result gives one value.
  EXPECT_EQ(value("select('#', setHudZoom(1))"), rt::Dynamic(0.0));
  // select('#', ...) counts results including nil, which tells a function that returns nothing
  // from one that returns a single nil.
  EXPECT_EQ(value("select('#', getHudX())"), rt::Dynamic(1.0));
  // A result that cannot cross (an object) arrives as nil with a diagnostic.
  EXPECT_EQ(value("select('#', getProperty('strumLine'))"), rt::Dynamic(1.0));
  EXPECT_TRUE(value("getProperty('strumLine')").isNull());
  EXPECT_TRUE(traced("vurn value not supported"));
  // getProperty finds fields by the names FakePlay::registerClass gives them. A name that is not
  // registered there, like noSuchField, reads as null.
  EXPECT_EQ(value("getProperty('songScore')"), rt::Dynamic(4200.0));
  EXPECT_EQ(value("getProperty('curStage')"), rt::Dynamic("stage"));
  EXPECT_TRUE(value("getProperty('noSuchField')").isNull());
  // A Lua function passed as an argument is null, with one diagnostic.
  traces.clear();
  EXPECT_TRUE(lua("setHudPosition(function() end, 3)").ok);
  // x was 7 after the earlier call, so the 0 shows that the null argument was written as zero and
  // not skipped.
  EXPECT_EQ(play->hud->x, 0);
  EXPECT_TRUE(traced("return value not supported"));
}

// Looks at the parameter conversions through their effect on the play's own objects, since the
// setters used here are called for what they change and not for a result.
TEST_F(ModchartStateTest, CallingRules) {
  open("");
  // Truncation makes -3.7 into -3, where rounding down would give -4. Numbers beyond the 32-bit
  // range stop at its ends, so 1e300 arrives as 2147483647 and -1e300 as -2147483648.
  struct Case {
    const char* call;
    double x;
    double y;
  };
  // Integer parameters truncate toward zero; booleans count 1 and 0; strings and nil read 0.
  const Case cases[] = {
      {"setHudPosition(10.9, -3.7)", 10, -3},
      {"setHudPosition(-2.9, 2.9)", -2, 2},
      {"setHudPosition(true, false)", 1, 0},
      {"setHudPosition()", 0, 0},
      {"setHudPosition(nil, 5)", 0, 5},
      {"setHudPosition(1e300, -1e300)", 2147483647, -2147483648.0},
  };
  for (const Case& c : cases) {
    // Stops at the first failing call, because the position would still be that of the case before
    // it.
    ASSERT_TRUE(lua(c.call).ok) << c.call;
    EXPECT_EQ(play->hud->x, c.x) << c.call;
    EXPECT_EQ(play->hud->y, c.y) << c.call;
  }
  // Number parameters keep the fraction; flags are true for a non-zero integer part.
  ASSERT_TRUE(lua("setHudAngle(12.75)").ok);
  EXPECT_EQ(play->hud->angle, 12.75);
  // 0.5 has the integer part 0 and so leaves flipX false, while -1 is non-zero and sets flipY.
  ASSERT_TRUE(lua("setActorFlipX(0.5, 'tolp') setActorFlipY(-1, 'tolp')").ok);
  EXPECT_FALSE(play->opponent->flipX);
  EXPECT_TRUE(play->opponent->flipY);
  // A number passed as a text becomes its decimal text: actor 0 is receptor "0".
  ASSERT_TRUE(lua("setActorX(5, 0)").ok);
  EXPECT_EQ(play->receptors[0]->x, 5);
}

}  // namespace
}  // namespace beatwick::test

namespace beatwick::test {
namespace {

// The play reads its flags back as the script left them: numbers count when
// not 0, so the bridge's own 1 for "strumLine1Visible" keeps the receptors shown.
TEST_F(ModchartStateTest, FlagsReadBackAsThePlayReadsThem) {
  // 0.5 is true here although setActorFlipX takes it as false: reading a flag back looks at the
  // whole number, not its integer part. The name none is never set and reads as false.
  open("a = true b = 1 c = 0 d = false e = 'true' f = 0.5");
  const std::pair<const char*, bool> cases[] = {{"a", true},  {"b", true},  {"c", false}, {"d", false},
                                                {"e", true},  {"f", true},  {"none", false},
                                                {"strumLine1Visible", true}, {"showOnlyStrums", false}};
  for (const auto& [name, expected] : cases) {
    // Two steps are tested together: getVar converts the Lua value and isTrue decides what the
    // result means, so a change in either one can move a flag.
    EXPECT_EQ(PlayModchart::isTrue(bridge->getVar(name, "bool")), expected) << name;
  }
}

}  // namespace
}  // namespace beatwick::test
