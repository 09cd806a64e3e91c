// The scripts that once crashed or froze the game, each run as a song's
// modchart through the bridge the play uses: every one ends with a single
// message, the song goes on, and the bridge can be closed without running
// the script's code again.
#include <string>

#include "tests/runtime/FaultCases.h"
#include "tests/source/modchart/ModchartTestSupport.h"

namespace beatwick::test {
namespace {

class ModchartFaultCasesTest : public ModchartTest {
 protected:
  // Frames of play: the globals the play sets, then the update hook.
  void frames(int count) {
    for (int frame = 0; frame < count && bridge; ++frame) {
      bridge->setVar("songPos", 16.0 * frame);
      bridge->executeState("update", {rt::Dynamic(1.0 / 60)});
    }
  }
};

TEST_F(ModchartFaultCasesTest, EachScriptEndsWithOneMessageAndTheSongGoesOn) {
  struct Case {
    const char* file;
    bool opens;             // its main chunk runs
    const char* stopped;    // the hook stopped for good, or "" when only a hook error is logged
    const char* message;    // in the one line about it
  };
  const Case cases[] = {
      {"modchart-gsub-recursion.lua", true, "Modchart stopped in update: ", "deeper than 1024 KB of stack"},
      {"modchart-xpcall-handler-loops.lua", true, "Modchart stopped in update: ", "instruction-count hook"},
      {"modchart-pcall-error-loop.lua", true, "Modchart stopped in update: ", "instruction-count hook"},
      // Scripts get no finalisers: the call fails, and nothing runs when the state closes.
      {"modchart-finaliser-loops-in-update.lua", true, "", "Lua error in update: "},
      {"modchart-finaliser-loops-at-close.lua", false, "", "LUA COMPILE ERROR:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    traces.clear();
    open(faulttest::text(c.file));
    EXPECT_EQ(bridge->isOpen(), c.opens);
    frames(10);
    EXPECT_EQ(tracedCount(c.message), 1);
    if (*c.stopped) {
      EXPECT_EQ(tracedCount(c.stopped), 1);
      EXPECT_FALSE(bridge->isOpen()) << "stopped for good: its hooks are no longer called";
    }
    EXPECT_NE(tracedCount("newproxy") + tracedCount("instruction-count hook"), 0);
    bridge->die();
    EXPECT_FALSE(bridge->isOpen());
    // The game's next bridge works.
    open("function update() frames = (frames or 0) + 1 end");
    frames(3);
    EXPECT_EQ(bridge->getVar("frames", "float"), rt::Dynamic(3.0));
  }
}

TEST_F(ModchartFaultCasesTest, AMetatableOnTheGlobalsRunsNothingOutsideACall) {
  // The play reads and sets its globals between calls, where no limit would
  // stop a metamethod: they are read and written raw.
  open(R"(
function update()
  cameraAngle = nil
  setmetatable(_G, {__index = function() while true do end end, __newindex = function() while true do end end})
end
)");
  frames(1);
  ASSERT_TRUE(bridge->isOpen());
  EXPECT_TRUE(bridge->getVar("cameraAngle", "float").isNull());
  bridge->setVar("songPos", 1.0);
  EXPECT_EQ(bridge->getVar("songPos", "float"), rt::Dynamic(1.0));
  bridge->executeState("noSuchHook", {});
  EXPECT_EQ(tracedCount("Modchart stopped"), 0);
}

TEST_F(ModchartFaultCasesTest, ForcedCollectionsEveryFrameStopTheScriptOnceAStepHasSpentItsShare) {
  // The bridge counts game steps; without a running game every call is in
  // the same one, so the share runs out after a few frames.
  open(R"(
keep = {}
for i = 1, 64 do keep[i] = string.rep('k', 65536) .. i end
function update() collectgarbage() end
)");
  ASSERT_TRUE(bridge->isOpen());
  frames(10);
  EXPECT_FALSE(bridge->isOpen());
  EXPECT_EQ(tracedCount("Modchart stopped in update: its forced garbage collections walked more than 16 MB in one step"),
            1);
}

}  // namespace
}  // namespace beatwick::test
