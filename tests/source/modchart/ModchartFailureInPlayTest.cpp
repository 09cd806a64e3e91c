// Scripts that fail, against the real play and bridge, with the screens
// fading in and out as in the game: a script that cannot run raises the
// alert and leads to the main menu whatever the player tries meanwhile; a
// script stopped at any point (or failing in a hook) leaves receptors, notes
// and judging as in a song without one; and every way out of play still
// reaches its screen. Messages name the file that ran and its line.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/addons/transition/BkTransitionableState.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "host/AssetReplacements.h"
#include "source/menus/MainMenuState.h"
#include "source/modchart/ModchartState.h"
#include "source/play/GameOverSubstate.h"
#include "source/play/PauseSubState.h"
#include "source/stage/HealthIcon.h"
#include "source/stage/Zovrel.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
using brindlekit::BkKey;

constexpr const char* kFailingScriptId = "assets/week0/data/wobbet/modchart.lua";

// What a script does to the song.
enum class FailureOutcome {
  LeavesForTheMenu,  // it cannot run: alert, then the main menu
  Stops,             // a limit ends it; the song goes on without it
  KeepsRunning,      // its hook fails each time, the rest of it runs
};

struct FailingScript {
  const char* name;
  const char* text;
  FailureOutcome outcome;
  const char* message;  // a log line holds this
  const char* place = "";  // and, for a stop, this: where the limit struck
};

// The first line of each script is line 1.
const std::vector<FailingScript> kFailingScripts = {
    {"syntax error", "function start(song)\n  local x = = 1\nend\n", FailureOutcome::LeavesForTheMenu,
     "Vesto Engine Modcharts: LUA COMPILE ERROR:\nassets/week0/data/wobbet/modchart.lua:2: unexpected symbol near '='"},
    {"main chunk errs", "local ready = true\nerror('the chunk gives up')\n", FailureOutcome::LeavesForTheMenu,
     "Vesto Engine Modcharts: LUA COMPILE ERROR:\nassets/week0/data/wobbet/modchart.lua:2: the chunk gives up"},
    {"main chunk loops", "while true do end\n", FailureOutcome::Stops,
     "Modchart stopped in the script's main chunk: ", "(at assets/week0/data/wobbet/modchart.lua:1)"},
    // Before it loops it hides the opponent's receptors and takes a note over.
    {"update loops",
     "function update(elapsed)\n"
     "  strumLine1Visible = 0\n"
     "  if anyNotes() then setRenderedNotePos(5, 5, 0) end\n"
     "  if songPos > 600 then while true do end end\n"
     "end\n",
     FailureOutcome::Stops, "Modchart stopped in update: ", "(at assets/week0/data/wobbet/modchart.lua:4)"},
    {"beatHit errs", "function beatHit(beat)\n  error('no beat ' .. beat)\nend\n", FailureOutcome::KeepsRunning,
     "Lua error in beatHit: assets/week0/data/wobbet/modchart.lua:2: no beat 1"},
};

class ModchartFailureInPlayTest : public TracedPlayTest {
 protected:
  void SetUp() override {
    TracedPlayTest::SetUp();
    Zovrel::registerClass();
    HealthIcon::registerClass();
    // The title screen's fades: every screen fades in and out.
    brindlekit::BkTransitionableState::defaultTransIn = fade(1.0, -1);
    brindlekit::BkTransitionableState::defaultTransOut = fade(0.7, 1);
    PlayScreens::pauseMenu = [](double x, double y) -> rt::Ref<brindlekit::BkSubState> {
      return rt::make<PauseSubState>(x, y);
    };
    PlayScreens::gameOver = [](double x, double y) -> rt::Ref<brindlekit::BkSubState> {
      return rt::make<GameOverSubstate>(x, y);
    };
    PlayScreens::freeplayMenu = [this] { return freeplay = rt::make<brindlekit::BkState>(); };
    savedEditor = PlayScreens::chartEditor;
    PlayScreens::chartEditor = [this] { return editor = rt::make<brindlekit::BkState>(); };
  }
  void TearDown() override {
    PlayScreens::chartEditor = savedEditor;
    host::AssetReplacements::set({});
    TracedPlayTest::TearDown();
    brindlekit::BkTransitionableState::resetStatics();
    ModchartState::luaSprites.clear();
  }

  static rt::Ref<brindlekit::TransitionData> fade(double seconds, double direction) {
    return rt::make<brindlekit::TransitionData>("fade", 0xFF000000u, seconds,
                                                rt::make<brindlekit::BkPoint>(0, direction), nullptr,
                                                rt::make<brindlekit::BkRect>(0, 0, 1280, 720));
  }
  void script(const std::string& text) {
    scratch.write(kFailingScriptId, text);
    registerTestLibrary("week0", {{kFailingScriptId, host::AssetType::TEXT}}, scratch.path().string());
  }
  int tracedCount(const std::string& text) const {
    return static_cast<int>(
        std::count_if(traces.begin(), traces.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
  }
  // Steps until `reached` holds for the current screen; false when it does
  // not within a long fade's worth of steps.
  bool stepUntil(const std::function<bool(brindlekit::BkState*)>& reached, int most = 600) {
    for (int i = 0; i < most; ++i) {
      if (reached(game->_state.get())) return true;
      step();
    }
    return reached(game->_state.get());
  }
  void pauseAndChoose(int downs) {
    tap(BkKey::ENTER);
    steps(3);
    for (int i = 0; i < downs; ++i) tap(BkKey::DOWN);
    tap(BkKey::ENTER);
  }
  // Health runs out; on the game-over screen the key is pressed.
  void loseThen(int key) {
    if (PlayState::instance) PlayState::instance->health = 0;
    steps(3);
    tap(key);
  }
  // A new screen for the next case.
  void leaveToBlank() {
    if (game->_state) game->_state->destroy();
    game->_state = rt::make<brindlekit::BkState>();
    game->_requestedState = game->_state;
    PlayState::luaModchart = nullptr;
    brindlekit::BkTransitionableState::defaultTransIn = fade(1.0, -1);
    brindlekit::BkTransitionableState::defaultTransOut = fade(0.7, 1);
  }

  // The play as a song without a script has it: all eight receptors shown,
  // every note on screen shown, placed by the play at its receptor's x.
  void expectPlayOwnsReceptorsAndNotes() {
    ASSERT_EQ(PlayState::strumLineNotes->length, 8);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(PlayState::strumLineNotes->at(i)->visible) << "receptor " << i;
    ASSERT_GT(play->notes->length, 0) << "the notes are there";
    play->notes->forEach([](Note* note) {
      EXPECT_FALSE(note->modifiedByLua);
      EXPECT_TRUE(note->visible);
      const auto& side = note->mustPress ? PlayState::playerStrums : PlayState::cpuStrums;
      EXPECT_DOUBLE_EQ(note->x, side->at(note->noteData)->x);
    });
  }

  rt::Ref<brindlekit::BkState> freeplay, editor;
  decltype(PlayScreens::chartEditor) savedEditor;
};

TEST_F(ModchartFailureInPlayTest, EveryWayOutReachesItsScreenWhateverTheScriptDid) {
  struct Exit {
    const char* name;
    std::function<void()> take;
    // The screen this way out leads to, for a song that plays on.
    std::function<bool(brindlekit::BkState*, PlayState* left)> reached;
  };
  const std::vector<Exit> exits = {
      {"pause, Exit to menu", [&] { pauseAndChoose(2); },
       [](brindlekit::BkState* s, PlayState*) { return dynamic_cast<MainMenuState*>(s) != nullptr; }},
      {"pause, Restart Song", [&] { pauseAndChoose(1); },
       [](brindlekit::BkState* s, PlayState* left) { return dynamic_cast<PlayState*>(s) && s != left; }},
      {"song played to its end", [] {},
       [&](brindlekit::BkState* s, PlayState*) { return freeplay && s == freeplay.get(); }},
      {"key 7, the chart editor", [&] { tap(BkKey::SEVEN); },
       [&](brindlekit::BkState* s, PlayState*) { return editor && s == editor.get(); }},
      {"game over, then retry", [&] { loseThen(BkKey::ENTER); },
       [](brindlekit::BkState* s, PlayState* left) { return dynamic_cast<PlayState*>(s) && s != left; }},
      {"game over, then back", [&] { loseThen(BkKey::BACKSPACE); },
       [&](brindlekit::BkState* s, PlayState*) { return freeplay && s == freeplay.get(); }},
  };
  // One note for each side, after the point where "update loops" stops.
  const auto chart = [] { return makeChart("Wobbet", 100, {{{1500, 0}, {1700, 5}}}); };

  for (const FailingScript& s : kFailingScripts) {
    for (const Exit& exit : exits) {
      SCOPED_TRACE(std::string(s.name) + " / " + exit.name);
      traces.clear();
      freeplay = editor = nullptr;
      script(s.text);
      start(chart());
      PlayState* started = play.get();

      if (s.outcome == FailureOutcome::LeavesForTheMenu) {
        EXPECT_EQ(tracedCount(s.message), 1);
        EXPECT_EQ(PlayState::luaModchart, nullptr) << "the play lets go of a script that never ran";
        // Whatever the player tries while the screen fades out, the menu follows.
        exit.take();
        EXPECT_TRUE(stepUntil([](brindlekit::BkState* st) { return dynamic_cast<MainMenuState*>(st) != nullptr; }))
            << "reached the main menu";
        leaveToBlank();
        continue;
      }

      runTo(1000);
      ASSERT_EQ(PlayState::instance, started);
      EXPECT_EQ(tracedCount(s.message), 1) << "one message";
      if (*s.place) {
        EXPECT_EQ(tracedCount(s.place), 1);
      }
      if (s.outcome == FailureOutcome::Stops) {
        EXPECT_EQ(PlayState::luaModchart, nullptr);
      }
      if (s.outcome == FailureOutcome::KeepsRunning) {
        ASSERT_NE(PlayState::luaModchart, nullptr);
        EXPECT_TRUE(PlayState::luaModchart->isOpen()) << "a failing hook does not end the script";
      }
      expectPlayOwnsReceptorsAndNotes();
      // The player's note is judged as in a song without a script.
      runTo(1500 - kStepMs);
      press(BkKey::LEFT);
      step();
      release(BkKey::LEFT);
      EXPECT_EQ(PlayState::sicks, 1);
      EXPECT_GT(play->songScore, 0);

      exit.take();
      EXPECT_TRUE(stepUntil([&](brindlekit::BkState* st) { return exit.reached(st, started); }))
          << "reached the screen";
      leaveToBlank();
    }
  }
}

TEST_F(ModchartFailureInPlayTest, TheFirstFailureOfASongShowsOnScreenForAFewSeconds) {
  script(kFailingScripts[4].text);  // beatHit errs on every beat
  start(makeChart("Wobbet", 100, {{}, {}, {}, {}, {}, {}}));
  ASSERT_NE(play->scriptNotice, nullptr);
  EXPECT_FALSE(play->scriptNotice->visible) << "nothing to show yet";
  runTo(700);  // past beat 1
  EXPECT_TRUE(play->scriptNotice->visible);
  EXPECT_EQ(play->scriptNotice->text,
            "Lua error in beatHit: assets/week0/data/wobbet/modchart.lua:2: no beat 1");
  runTo(2000);  // beats 2 and 3 fail too
  EXPECT_EQ(play->scriptNotice->text,
            "Lua error in beatHit: assets/week0/data/wobbet/modchart.lua:2: no beat 1")
      << "the first failure only";
  EXPECT_EQ(tracedCount("Lua error in beatHit"), 3) << "each failure is in the log";
  runTo(600 + RefusalNotice::SHOWN_SECONDS * 1000 + 100);
  EXPECT_FALSE(play->scriptNotice->visible) << "gone after its seconds";
}

TEST_F(ModchartFailureInPlayTest, TheFailureLineIsDrawnWholeClearOfTheScoreAndBotplayOnAnUntiltedCamera) {
  // A stop whose message is long, with the HUD tilted and zoomed and bot
  // play on, whichever way the notes scroll.
  for (const bool downscroll : {false, true}) {
    SCOPED_TRACE(downscroll ? "downscroll" : "upscroll");
    setting("botplay", rt::Dynamic(true));
    setting("downscroll", rt::Dynamic(downscroll));
    script("function update()\n  setHudAngle(35) setHudZoom(1.6)\n  string.rep('x', 20000000)\nend\n");
    start(makeChart("Wobbet", 100, {{}, {}, {}, {}}));
    runTo(300);
    const RefusalNotice& notice = *play->scriptNotice;
    ASSERT_TRUE(notice.visible);
    EXPECT_EQ(notice.text.rfind("Modchart stopped in update: a call of string.rep would do "), 0u) << notice.text;
    EXPECT_TRUE(notice.text.ends_with("(at assets/week0/data/wobbet/modchart.lua:3). The song goes on without the "
                                      "script."))
        << "drawn whole: " << notice.text;
    const brindlekit::BkCameraListRef cameras = notice.get_cameras();
    ASSERT_NE(cameras, nullptr);
    ASSERT_EQ(cameras->size(), 1u);
    const brindlekit::BkCamera& camera = *(*cameras)[0];
    EXPECT_EQ(camera.angle, 0);
    EXPECT_EQ(camera.zoom, 1);
    EXPECT_NE(&camera, play->camHUD.get());
    // Within the screen, and clear of the BOTPLAY label and the score line.
    const double top = notice.y;
    const double bottom = notice.y + notice.get_height();
    EXPECT_GE(top, 0);
    EXPECT_LE(bottom, brindlekit::BkG::height);
    for (const brindlekit::BkText* other : {play->botPlayState.get(), play->scoreTxt.get()}) {
      const double otherTop = other->y;
      const double otherBottom = other->y + other->get_height();
      EXPECT_TRUE(bottom <= otherTop || top >= otherBottom)
          << top << "-" << bottom << " meets " << other->text << " at " << otherTop << "-" << otherBottom;
    }
  }
}

TEST_F(ModchartFailureInPlayTest, AModsScriptIsNamedByTheModsFile) {
  // The pack's script, and a mod's file standing in for it.
  script("function start(song) end\n");
  scratch.write("mods/introMod/modchart.lua", "function start(song)\n\n  error('from the mod')\nend\n");
  namespace fs = std::filesystem;
  const std::string packFile = fs::canonical(scratch.path() / kFailingScriptId).string();
  const std::string modFile = fs::canonical(scratch.path() / "mods/introMod/modchart.lua").string();
  host::AssetReplacements::set({{packFile, modFile}});
  start(makeChart("Wobbet", 100, {{}}));
  auto* bridge = static_cast<ModchartState*>(PlayState::luaModchart.get());
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(bridge->scriptFile(), modFile);
  EXPECT_EQ(tracedCount("Lua error in start: " + modFile + ":3: from the mod"), 1);
  EXPECT_EQ(tracedCount("Lua error in start: " + std::string(kFailingScriptId)), 0) << "the pack's file did not run";
}

}  // namespace
}  // namespace beatwick::test
