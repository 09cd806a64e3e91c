// Every game function a script may call, and every global the game reads
// back, given what a script can hand over that no caller means: texts,
// NaN, huge numbers, tables, functions and nil, played as the song's script
// through the real play. Each ends in the script's own error, with its file
// and line, or is refused once with a message; the game never ends, the
// cameras stay drawable and the song plays on.
#include <lua.hpp>

#include <chrono>
#include <cmath>
#include <string>

#include "brindlekit/util/BkLuaLimits.h"
#include "source/modchart/ModchartState.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkLuaLimits;

constexpr const char* kHostileScriptId = "assets/week0/data/wobbet/modchart.lua";

// Eight values, the last nil: as a Lua list with its length stated.
constexpr const char* kHostileValues =
    "local hostile = {n = 8, '', 'x', 0/0, 1e300, -1e300, {1, {2, 3}}, function() end, nil}\n";

std::chrono::steady_clock::time_point hostileTestClock() { return std::chrono::steady_clock::time_point(); }

class ModchartHostileValuesInPlayTest : public TracedPlayTest {
 protected:
  void SetUp() override {
    TracedPlayTest::SetUp();
    // Only the work counts end calls, whatever the machine's speed.
    BkLuaLimits::useClock(&hostileTestClock);
  }
  void TearDown() override {
    BkLuaLimits::useClock(nullptr);
    ModchartState::luaSprites.clear();
    TracedPlayTest::TearDown();
  }
  const ModchartState& playScript(const std::string& text) {
    scratch.write(kHostileScriptId, text);
    registerTestLibrary("week0", {{kHostileScriptId, host::AssetType::TEXT}}, scratch.path().string());
    // Sections owned in turn, so the camera's follow point moves (and the
    // follow offsets are read) every two seconds.
    rt::Ref<Song> song = makeChart("Wobbet", 120, {{{500, 0}}, {{2500, 1}}, {{4500, 2}}, {{6500, 3}}, {{8500, 0}}});
    for (size_t i = 0; i < song->notes.size(); ++i) song->notes[i].mustHitSection = i % 2 == 0;
    start(song);
    kept_ = PlayState::luaModchart;
    EXPECT_NE(kept_, nullptr);
    for (int i = 0; i < 1200 && !PlayState::instance->songStarted; ++i) step();
    return static_cast<const ModchartState&>(*kept_);
  }
  // A step, and the cameras still drawable after it.
  void checkedStep() {
    step();
    ASSERT_EQ(game->_state.get(), play.get())
        << "the game plays on: " << lastCall();
    ASSERT_TRUE(std::isfinite(brindlekit::BkG::camera->angle));
    ASSERT_TRUE(std::isfinite(brindlekit::BkG::camera->zoom));
    ASSERT_TRUE(std::isfinite(play->camHUD->angle));
    ASSERT_TRUE(std::isfinite(play->camHUD->zoom));
  }
  // The function the script called last.
  std::string lastCall() {
    const auto* bridge = static_cast<const ModchartState*>(kept_.get());
    if (!bridge || !bridge->isOpen()) return "";
    lua_getglobal(bridge->state(), "current");
    std::string name = lua_tostring(bridge->state(), -1) ? lua_tostring(bridge->state(), -1) : "";
    lua_pop(bridge->state(), 1);
    return name;
  }
  double global(const ModchartState& bridge, const char* name) {
    lua_getglobal(bridge.state(), name);
    const double value = lua_tonumber(bridge.state(), -1);
    lua_pop(bridge.state(), 1);
    return value;
  }
  int tracedCount(const std::string& text) const {
    int count = 0;
    for (const std::string& line : traces) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  rt::Ref<PlayModchart> kept_;
};

TEST_F(ModchartHostileValuesInPlayTest, EveryGameFunctionGivenEachHostileValueFailsAsTheScriptsError) {
  // One function an update: each hostile value in every parameter, and
  // again with an actor's name in each of the first three, so the value
  // reaches the parameters behind an actor too.
  std::string names = "local names = {";
  int functions = 0;
  for (const ModchartFunction& function : ModchartState::functions()) {
    names += std::string("'") + function.name + "', ";
    ++functions;
  }
  names += "}\n";
  const std::string script = kHostileValues + names + R"(
calls, unlocated, last = 0, 0, ''
-- How this script's own errors begin: its file, then ":<line>: ".
local file = select(2, pcall(function() error('') end)):match('^(.*):%d+: $')
local function located(message)
  return message:sub(1, #file) == file and message:find('^:%d+: ', #file + 1) ~= nil
end
local index = 0
function update(elapsed)
  index = index + 1
  current = names[index]
  local f = _G[names[index] or '']
  if not f then return end
  for k = 1, hostile.n do
    local v = hostile[k]
    for slot = 0, 3 do
      local a = {v, v, v, v, v}
      if slot > 0 then a[slot] = 'zovrel' end
      -- Called from a script line (not a tail call, not straight from
      -- pcall), whose place every error must name.
      local ok, err = pcall(function() local r = f(a[1], a[2], a[3], a[4], a[5]) return r end)
      calls = calls + 1
      -- A text or nil reads as 0: setHealth would lose the song, which is
      -- the game's own way out, not a fault.
      setHealth(1)
      if not ok and not located(tostring(err)) then
        unlocated = unlocated + 1
        last = names[index] .. ': ' .. tostring(err)
      end
    end
  end
end
)";
  const ModchartState& bridge = playScript(script);
  ASSERT_TRUE(bridge.isOpen());
  // Every function's update, then two seconds for the tweens they started.
  for (int i = 0; i < functions + 240; ++i) {
    SCOPED_TRACE(i < functions ? ModchartState::functions()[static_cast<size_t>(i)].name : "after the calls");
    ASSERT_NO_FATAL_FAILURE(checkedStep());
  }
  EXPECT_EQ(game->_state.get(), play.get()) << "the game plays on";
  ASSERT_TRUE(bridge.isOpen()) << ::testing::PrintToString(traces);
  EXPECT_EQ(global(bridge, "calls"), functions * 8 * 4);
  lua_getglobal(bridge.state(), "last");
  EXPECT_EQ(global(bridge, "unlocated"), 0) << "every error names the script's file and line: "
                                             << lua_tostring(bridge.state(), -1);
  lua_pop(bridge.state(), 1);
  EXPECT_LE(bridge.limits().largestStepWork(), BkLuaLimits::STEP_WORK_LIMIT);
}

TEST_F(ModchartHostileValuesInPlayTest, EveryGlobalTheGameReadsGivenEachHostileValueIsRefusedOnce) {
  // Half a second each value, set in every update, with tweens of what
  // the globals move started as each value begins.
  const std::string script = kHostileValues + std::string(R"(
local frames = 0
function update(elapsed)
  frames = frames + 1
  local k = math.floor(frames / 60) % hostile.n + 1
  local v = hostile[k]
  cameraAngle, camHudAngle, followXOffset, followYOffset = v, v, v, v
  showOnlyStrums, strumLine1Visible, strumLine2Visible = v, v, v
  if frames % 60 == 1 then
    tweenCameraAngle(10, 0.2) tweenHudAngle(-10, 0.2) tweenCameraZoom(1.1, 0.2)
  end
end
)");
  const ModchartState& bridge = playScript(script);
  ASSERT_TRUE(bridge.isOpen());
  for (int i = 0; i < 60 * 8; ++i) ASSERT_NO_FATAL_FAILURE(checkedStep());
  EXPECT_EQ(game->_state.get(), play.get()) << "the game plays on";
  EXPECT_TRUE(bridge.isOpen()) << "a refused global ends nothing";
  EXPECT_TRUE(std::isfinite(play->camFollow->x) && std::isfinite(play->camFollow->y));
  for (const char* name : {"cameraAngle", "camHudAngle", "followXOffset", "followYOffset", "showOnlyStrums",
                           "strumLine1Visible", "strumLine2Visible"}) {
    EXPECT_EQ(tracedCount(bridge.scriptFile() + ": the global " + name + " is "), 1) << name;
  }
  // The text first, where a number is read; a table where a flag is.
  EXPECT_EQ(tracedCount(": the global cameraAngle is the text \"\", not a number: refused"), 1);
  EXPECT_EQ(tracedCount(": the global showOnlyStrums is NaN, not a finite number: refused"), 1);
}

}  // namespace
}  // namespace beatwick::test
