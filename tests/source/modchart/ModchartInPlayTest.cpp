// A song's script against the real play, run through the countdown under a
// scripted clock: each group of script functions changes the play's own
// cameras, HUD, window, notes, receptors and characters; errors name the bad
// note or actor; a hook that fails is logged and the song goes on; and the
// script is closed on every way out of play.
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/ui/BkBar.h"
#include "host/Application.h"
#include "host/Window.h"
#include "source/play/PauseSubState.h"
#include "source/stage/Character.h"
#include "source/stage/HealthIcon.h"
#include "source/stage/Zovrel.h"
#include "tests/source/modchart/ModchartTestSupport.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
using brindlekit::BkKey;

// Used twice in script(): as the path written below the scratch folder and as the id registered in
// the library. The two must stay the same, or the registered asset points at a file that was never
// written.
constexpr const char* kScriptId = "assets/week0/data/wobbet/modchart.lua";

// Runs a Lua text as the song's script inside the real play. A test calls script(), and picture()
// if it needs one, before start(), because the play opens its script while starting. After that,
// global() reads results out of the running Lua state, and traces holds what was logged.
class ModchartInPlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // The classes the game registers at start-up, so scripts reach the singers by name.
    Zovrel::registerClass();
    HealthIcon::registerClass();
    // The callback holds a pointer to this fixture, so it has to be removed before the fixture is
    // gone; TearDown does that after the play's own teardown, whose messages still land in traces.
    rt::setTraceFunction([this](std::string_view, int, std::string_view message) { traces.emplace_back(message); });
  }
  void TearDown() override {
    PlayTest::TearDown();
    // The map is static and outlives the test, so a sprite left in it would still be found by name
    // in the next one.
    ModchartState::luaSprites.clear();
    rt::setTraceFunction(nullptr);
    // The working folder belongs to the whole process. An empty path means the test never left it,
    // so there is nothing to restore.
    if (!previousDirectory.empty()) std::filesystem::current_path(previousDirectory);
  }

  // The song's script, found where the play looks first: the week's library.
  void script(const std::string& text) {
    scratch.write(kScriptId, text);
    registerTestLibrary("week0", {{kScriptId, host::AssetType::TEXT}}, scratch.path().string());
  }
  // Script pictures are read from the song's folder below the working folder.
  void picture(const std::string& name, int width, int height) {
    scratch.writeBytes("assets/data/wobbet/" + name + ".png", hosttest::makePng(width, height, 0x40C0FFFFu));
    // Saved on the first call only: by a second call the working folder is already the scratch
    // folder, and saving that would lose the one to return to.
    if (previousDirectory.empty()) previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(scratch.path());
  }
  // Null when the play has no script open, so callers check it before using the state.
  ModchartState* bridge() const { return static_cast<ModchartState*>(PlayState::luaModchart.get()); }
  // A global of the running script.
  rt::Dynamic global(const std::string& name) {
    EXPECT_NE(bridge(), nullptr);
    // The name is pasted into a chunk, "return " + name, and run in the script's own state.
    // Without a bridge the result is a null value, so a comparison fails instead of crashing the
    // test.
    return bridge() ? runChunk(bridge()->state(), "return " + name).value : rt::Dynamic();
  }
  int tracedCount(const std::string& text) const {
    int count = 0;
    // Counts lines that contain the text, not occurrences: a line holding it twice adds one.
    for (const std::string& line : traces) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  std::vector<std::string> traces;
  std::filesystem::path previousDirectory;
};

TEST_F(ModchartInPlayTest, CameraHudAndWindowFunctionsChangeThePlay) {
  // The script's window calls need a window to act on. This one has no display, starts at 1280 by
  // 720 so the later 800 by 600 is a visible change, and lives as long as the local application.
  host::ApplicationOptions options;
  options.headless = true;
  options.manualClock = true;
  auto application = rt::make<host::Application>(options);
  host::WindowAttributes attributes;
  attributes.width = 1280;
  attributes.height = 720;
  host::Window& window = application->createWindow(attributes);

  // The getters are called after the setters in the same update, so hudAt and windowSize also show
  // that a change can be read back at once, not a frame later.
  script(R"(
function start(song) startedWith = song end
function update(elapsed)
  setCamZoom(1.3)
  setHudZoom(0.8)
  setHudPosition(12, 34)
  setStrumlineY(300)
  setHealth(1.5)
  cameraAngle = 10
  camHudAngle = 3
  showOnlyStrums = 1
  strumLine1Visible = 0
  hudAt = getHudX() .. "," .. getHudY()
  setWindowPos(100, 200)
  resizeWindow(800, 600)
  windowSize = getWindowWidth() .. "x" .. getWindowHeight()
end
)");
  // The only note is due at 3000 ms, far beyond the 100 ms played here, so no hit or miss touches
  // the health the script sets.
  start(makeChart("Wobbet", 100, {{{3000, 0}}}));
  ASSERT_NE(bridge(), nullptr);
  EXPECT_EQ(global("startedWith"), rt::Dynamic("Wobbet")) << "the start hook runs when the countdown begins";
  EXPECT_EQ(BkG::camera->zoom, play->defaultCamZoom) << "no update before the song starts";

  runTo(100);
  step();
  EXPECT_DOUBLE_EQ(BkG::camera->zoom, 1.3);
  EXPECT_DOUBLE_EQ(play->camHUD->zoom, 0.8);
  EXPECT_DOUBLE_EQ(play->camHUD->x, 12);
  EXPECT_DOUBLE_EQ(play->camHUD->y, 34);
  EXPECT_EQ(global("hudAt"), rt::Dynamic("12,34"));
  EXPECT_DOUBLE_EQ(play->strumLine->y, 300);
  EXPECT_DOUBLE_EQ(play->health, 1.5);
  EXPECT_DOUBLE_EQ(BkG::camera->angle, 10);
  EXPECT_DOUBLE_EQ(play->camHUD->angle, 3);
  // The casts are needed because a braced list in a range-for must hold a single type; the
  // pointers are brought to BkSprite* for that.
  for (brindlekit::BkSprite* hidden :
       {static_cast<brindlekit::BkSprite*>(play->healthBar.get()), play->healthBarBG.get(),
        static_cast<brindlekit::BkSprite*>(play->iconP1.get()), static_cast<brindlekit::BkSprite*>(play->iconP2.get()),
        static_cast<brindlekit::BkSprite*>(play->scoreTxt.get()),
        static_cast<brindlekit::BkSprite*>(play->vestoEngineWatermark.get())}) {
    EXPECT_FALSE(hidden->visible);
  }
  // The script clears strumLine1Visible alone, so the computer's four receptors vanish while the
  // player's four, governed by strumLine2Visible, must stay.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(PlayState::cpuStrums->at(i)->visible) << i;
    EXPECT_TRUE(PlayState::playerStrums->at(i)->visible) << i;
  }
  EXPECT_EQ(window.x(), 100);
  EXPECT_EQ(window.y(), 200);
  EXPECT_EQ(global("windowSize"), rt::Dynamic("800x600"));
  // The play is torn down here because application and its window go away at the end of the test
  // body, before TearDown runs.
  play->destroy();
  game->_state = nullptr;
}

TEST_F(ModchartInPlayTest, NoteFunctionsPlaceTheNotesOnScreen) {
  // Note IDs run from 0 to count - 1. The two pcalls try the nearest IDs outside that range, count
  // itself and -1, and keep the error texts for the test to compare.
  script(R"(
function update(elapsed)
  count = getRenderedNotes()
  for i = 0, count - 1 do
    setRenderedNotePos(100 + 10 * i, 200, i)
    setRenderedNoteAlpha(0.5, i)
    setRenderedNoteAngle(30, i)
  end
  lane0, time0, calc0 = getRenderedNoteType(0), getRenderedNoteStrumtime(0), getRenderedNoteCalcX(0)
  okRead, readError = pcall(getRenderedNoteX, count)
  okWrite, writeError = pcall(setRenderedNoteAlpha, 1, -1)
end
)");
  // Both notes are still ahead at 500 ms, yet already on screen, so the script finds two to place.
  start(makeChart("Wobbet", 100, {{{2000, 1}, {2400, 6}}}));
  runTo(500);
  steps(30);  // the play would have moved its notes by now
  ASSERT_EQ(global("count"), rt::Dynamic(2.0));
  int index = 0;
  // The visiting order has to match the script's IDs: note 0 stands at x 100 and note 1 at 110.
  play->notes->forEach([&](Note* note) {
    SCOPED_TRACE(index);
    EXPECT_DOUBLE_EQ(note->x, 100 + 10 * index);
    EXPECT_DOUBLE_EQ(note->y, 200);
    EXPECT_DOUBLE_EQ(note->alpha, 0.5);
    EXPECT_DOUBLE_EQ(note->angle, 30);
    EXPECT_TRUE(note->modifiedByLua);
    ++index;
  });
  // Without this, an empty group would pass, as the checks inside the loop would never run.
  EXPECT_EQ(index, 2);
  // What the script reads comes from the real note: lane, time, and the x of
  // the receptor it is bound for.
  Note* first = play->notes->at(0);
  // The side is taken from the note itself, so the check holds whichever side the chart gives it
  // to. noteData then picks the receptor within that side.
  const auto& side = first->mustPress ? PlayState::playerStrums : PlayState::cpuStrums;
  EXPECT_EQ(global("lane0"), rt::Dynamic(static_cast<double>(first->noteData)));
  EXPECT_EQ(global("time0"), rt::Dynamic(first->strumTime));
  EXPECT_EQ(global("calc0"), rt::Dynamic(side->at(first->noteData)->x));
  // The text carries no file and line because the function was handed straight to pcall, not
  // called from a line of the script.
  EXPECT_EQ(global("readError"), rt::Dynamic("error! there is no rendered note with the ID: 2"));
  EXPECT_EQ(global("writeError"), rt::Dynamic("error! there is no rendered note with the ID: -1"));
  EXPECT_EQ(global("okRead"), rt::Dynamic(false));
}

TEST_F(ModchartInPlayTest, ActorFunctionsMoveTheSingersReceptorsAndScriptSprites) {
  picture("pic", 64, 32);
  // The done flag limits the work to the first update. Repeating it would overwrite zovrelAt with
  // a position the velocity has already changed, and would make the sprite again.
  script(R"(
local done = false
function update(elapsed)
  if done then return end
  done = true
  setActorX(100.9, "tolp")
  setActorY(-20, "tolp")
  setActorAngle(45.5, "0")
  setActorAlpha(0.5, "4")
  setActorFlipX(1, "duvessa")
  setActorVelocityX(-200, "zovrel")
  playActorAnimation("zovrel", "singLEFT", true, false)
  zovrelAt = getActorX("zovrel") .. "," .. getActorY("zovrel")
  receptorWidth = getActorWidth(5)
  makeSprite("pic", "pic", true)
  setActorX(33, "pic")
  okActor, actorError = pcall(setActorX, 5, "nobody")
  okMember, memberError = pcall(playActorAnimation, "0", "confirm", true)
  okTween, tweenError = pcall(tweenAngle, "nobody", 30, 1, "")
end
)");
  start(makeChart("Wobbet", 100, {{{3000, 0}}}));
  runTo(100);
  step();
  // Positions and angles lose their fraction, 100.9 becoming 100 and 45.5 becoming 45, while alpha
  // keeps its 0.5.
  EXPECT_DOUBLE_EQ(PlayState::tolp->x, 100);
  EXPECT_DOUBLE_EQ(PlayState::tolp->y, -20);
  // Receptors are actors named by number across both sides: 0 to 3 are the computer's and 4 to 7
  // the player's, so "4" is the player's first and 5 the player's second.
  EXPECT_DOUBLE_EQ(PlayState::cpuStrums->at(0)->angle, 45);
  EXPECT_DOUBLE_EQ(PlayState::playerStrums->at(0)->alpha, 0.5);
  EXPECT_TRUE(PlayState::duv->flipX);
  ASSERT_NE(PlayState::zovrel->currentAnimName(), nullptr);
  EXPECT_EQ(*PlayState::zovrel->currentAnimName(), "singLEFT");
  EXPECT_EQ(global("zovrelAt"), rt::Dynamic("770,450"));
  EXPECT_DOUBLE_EQ(PlayState::zovrel->velocity->x(), -200);
  // Twelve steps are a tenth of a second, at 120 steps a second.
  steps(12);
  EXPECT_LT(PlayState::zovrel->x, 770) << "the velocity moves the player from the next update on";
  EXPECT_EQ(global("receptorWidth"), rt::Dynamic(PlayState::playerStrums->at(1)->width));

  auto sprite = ModchartState::luaSprites.find("pic");
  ASSERT_NE(sprite, ModchartState::luaSprites.end());
  EXPECT_DOUBLE_EQ(sprite->second->x, 33);
  EXPECT_EQ(sprite->second->width, 64);
  const int spriteSlot = play->indexOf(sprite->second.get());
  // A negative slot would let the order checks below pass although the sprite is not in the play
  // at all.
  ASSERT_GE(spriteSlot, 0);
  for (brindlekit::BkBasic* singer : {static_cast<brindlekit::BkBasic*>(PlayState::duv.get()),
                                      static_cast<brindlekit::BkBasic*>(PlayState::tolp.get()),
                                      static_cast<brindlekit::BkBasic*>(PlayState::zovrel.get())}) {
    EXPECT_GT(play->indexOf(singer), spriteSlot) << "the sprite is drawn behind the singers";
  }

  // Each failure was caught by pcall inside the script, so the update went on past it and all
  // three texts could be stored.
  EXPECT_EQ(global("actorError"), rt::Dynamic("unknown actor: nobody"));
  EXPECT_EQ(global("memberError"), rt::Dynamic("actor 0 has no playAnim"));
  EXPECT_EQ(global("tweenError"), rt::Dynamic("unknown actor: nobody"));
}

TEST_F(ModchartInPlayTest, TweensMoveThePlayAndCallTheScriptBack) {
  // The tweens start in the start hook and so run during the countdown, before the first update.
  // Each lasts 0.5 s, which is 60 steps.
  script(R"(
function start(song)
  tweenPos("zovrel", 100, 200, 0.5, "arrived")
  tweenCameraZoom(1.2, 0.5, "")
  tweenHudZoomOut(0.7, 0.5, "hudDone")
  tweenFadeOut("duvessa", 0.25, 0.5, "")
end
function arrived(who) arrivedWith = who end
function hudDone(who) hudWith = who end
)");
  start(makeChart("Wobbet", 100, {{{3000, 0}}}));
  // 30 steps are half of the tween, so the player must be strictly between 770 and 100. The 40
  // after that pass the end at step 60 with ten to spare, and the values must then be exact.
  steps(30);
  EXPECT_GT(PlayState::zovrel->x, 100) << "still on its way";
  EXPECT_LT(PlayState::zovrel->x, 770);
  steps(40);
  EXPECT_DOUBLE_EQ(PlayState::zovrel->x, 100);
  EXPECT_DOUBLE_EQ(PlayState::zovrel->y, 200);
  EXPECT_DOUBLE_EQ(BkG::camera->zoom, 1.2);
  EXPECT_DOUBLE_EQ(play->camHUD->zoom, 0.7);
  EXPECT_DOUBLE_EQ(PlayState::duv->alpha, 0.25);
  // A callback is given the name of what moved: the actor's name for an actor tween, "camera" for
  // the HUD's.
  EXPECT_EQ(global("arrivedWith"), rt::Dynamic("zovrel"));
  EXPECT_EQ(global("hudWith"), rt::Dynamic("camera"));
}

TEST_F(ModchartInPlayTest, AFailingHookIsLoggedOnceAndTheSongGoesOn) {
  // Two hooks fail in different ways, one by calling error and one by indexing nil, while beatHit
  // stays sound to show that a failure in one hook leaves the others running.
  script(R"(
beats = 0
function beatHit(beat) beats = beats + 1 end
function update(elapsed) error("broken update") end
function stepHit(step) local nothing = nil; nothing.field = 1 end
)");
  start(makeChart("Wobbet", 100, {{{1200, 0}}}));
  // Stops one step short of the note, at about 1191.7 ms, so the step taken with the key down
  // lands on 1200 and the hit is exact.
  runTo(1200 - 1000.0 / 120);
  press(BkKey::LEFT);
  step();
  release(BkKey::LEFT);
  // At 100 beats a minute a beat is 600 ms, so by 2000 ms beats 1, 2 and 3 have fallen at 600,
  // 1200 and 1800.
  runTo(2000);
  EXPECT_EQ(PlayState::sicks, 1) << "the note is judged as without a script";
  EXPECT_EQ(global("beats"), rt::Dynamic(3.0)) << "the other hooks keep running: beats 1 to 3";
  // The update hook fails in step after step, but only its first failure may reach the log.
  EXPECT_EQ(tracedCount("Lua error in update:"), 1);
  EXPECT_EQ(tracedCount("broken update"), 1);
  EXPECT_EQ(tracedCount("Lua error in stepHit:"), 1);
  ASSERT_NE(bridge(), nullptr);
  EXPECT_NE(bridge()->state(), nullptr) << "a failing hook does not close the script";
}

// A script whose tween would still be running long after play was left.
constexpr const char* kLongTween = R"(
function start(song) tweenPos("zovrel", 0, 0, 30, "moved") end
function moved(who) end
)";

TEST_F(ModchartInPlayTest, TheScriptIsClosedOnEveryWayOutOfPlay) {
  PlayScreens::pauseMenu = [](double x, double y) -> rt::Ref<brindlekit::BkSubState> {
    return rt::make<PauseSubState>(x, y);
  };
  PlayScreens::gameOver = [](double, double) { return rt::make<brindlekit::BkSubState>(); };
  PlayScreens::freeplayMenu = [] { return rt::make<brindlekit::BkState>(); };
  // The step lets the menu open before it gets keys, and the two at the end let the choice take
  // effect. One DOWN reaches restart and two reach exit to menu.
  auto pauseAndChoose = [this](int downs) {
    tap(BkKey::ENTER);
    step();
    for (int i = 0; i < downs; ++i) tap(BkKey::DOWN);
    tap(BkKey::ENTER);
    steps(2);
  };
  struct WayOut {
    const char* name;
    bool replay;
    std::function<void()> leave;
    bool newPlay;  // the way out starts the song again, with a script of its own
  };
  // The actions read play when they are called, not when the table is built, so each one leaves
  // the play started in its own round.
  const std::vector<WayOut> ways = {
      {"song end", false, [&] { play->endSong(); step(); }, false},
      {"replay end", true, [&] { play->endSong(); step(); }, false},
      {"restart", false, [&] { pauseAndChoose(1); }, true},
      {"exit to menu", false, [&] { pauseAndChoose(2); }, false},
      {"replay exit to menu", true, [&] { pauseAndChoose(2); }, false},
      {"game over", false, [&] { play->health = 0; step(); }, false},
  };
  script(kLongTween);
  for (const WayOut& way : ways) {
    SCOPED_TRACE(way.name);
    PlayState::loadRep = way.replay;
    if (way.replay) PlayState::rep = rt::make<Replay>("na");
    start(makeChart("Wobbet", 100, {{{3000, 0}}}));
    runTo(200);
    // This reference keeps the bridge object alive after the play lets go of it, so its state can
    // still be checked. The singer is held below for the same reason.
    rt::Ref<PlayModchart> open = PlayState::luaModchart;
    ASSERT_NE(open, nullptr);
    auto* opened = static_cast<ModchartState*>(open.get());
    rt::Ref<Zovrel> singer = PlayState::zovrel;
    way.leave();
    EXPECT_EQ(opened->state(), nullptr) << "the script is closed";
    // Holds for a restart too, where the current bridge is the new play's and not null.
    EXPECT_NE(ModchartState::current(), opened);
    const double stoppedAt = singer->x;
    // The tween was to last 30 s and is barely begun, so if it were still running the singer's x
    // would change within these steps.
    steps(10);
    EXPECT_EQ(singer->x, stoppedAt) << "its tweens stopped with it";
    if (way.newPlay) {
      ASSERT_NE(bridge(), nullptr);
      EXPECT_NE(bridge()->state(), nullptr) << "the new play has its own script";
      EXPECT_EQ(ModchartState::current(), bridge());
    }
    // Clears the round away: an empty state becomes both the current and the requested one, and
    // the static bridge is dropped so the next round cannot mistake it for its own.
    if (game->_state) game->_state->destroy();
    game->_state = rt::make<brindlekit::BkState>();
    game->_requestedState = game->_state;
    PlayState::luaModchart = nullptr;
  }
}

// Only one script may be open at a time. The first is held by a local reference so that it can be
// asked for its state after the second has closed it.
TEST_F(ModchartInPlayTest, OpeningAScriptClosesTheOneStillOpen) {
  script(kLongTween);
  start(makeChart("Wobbet", 100, {{{3000, 0}}}));
  rt::Ref<PlayModchart> first = PlayState::luaModchart;
  ASSERT_NE(first, nullptr);
  rt::Ref<PlayModchart> second = PlayModchart::open();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(static_cast<ModchartState*>(first.get())->state(), nullptr);
  EXPECT_NE(static_cast<ModchartState*>(second.get())->state(), nullptr);
  // The second bridge was opened by the test, not by a starting play, so the test closes it.
  second->die();
}


// Where the camera and the player stand at each beat of the song's opening.
struct Framing {
  double scrollX, scrollY, zoom, playerX, playerY;
};

TEST_F(ModchartInPlayTest, TheShippedScriptKeepsThePlaysFramingOfTheSingers) {
  // The pack's own script for the song, with its picture read from beside the game.
  previousDirectory = std::filesystem::current_path();
  std::filesystem::current_path(packFolder());
  setting("botplay", rt::Dynamic(true));
  // Twelve beats take in the pulse on beat 8 and leave beats 10 to 12 to show that the zoom has
  // settled.
  constexpr int kBeats = 12;
  auto run = [&](bool withScript) {
    // PlayModchart::open is a replaceable function; with null in it the play starts without a
    // script. It is put back after each run, or the scripted run would have none either.
    auto opener = PlayModchart::open;
    if (!withScript) PlayModchart::open = nullptr;
    start(Song::loadFromJson("dimbaloo", "Dimbaloo"));
    std::vector<Framing> beats;
    for (int beat = 1; beat <= kBeats; ++beat) {
      // A beat lasts 500 ms here, and the sample is taken 100 ms after it so that the beat's
      // effects show: beat 1 at 600 ms, beat 8 at 4100 ms.
      runTo(beat * 500.0 + 100);
      beats.push_back({BkG::camera->scroll->x(), BkG::camera->scroll->y(), BkG::camera->zoom, PlayState::zovrel->x,
                       PlayState::zovrel->y});
    }
    PlayModchart::open = opener;
    return beats;
  };
  const std::vector<Framing> plain = run(false);
  const std::vector<Framing> scripted = run(true);
  // Proves that the script really ran. If it had not, the two runs would agree and the comparison
  // would mean nothing.
  ASSERT_NE(ModchartState::luaSprites.find("glow"), ModchartState::luaSprites.end());
  EXPECT_EQ(tracedCount("Lua error"), 0);
  for (int beat = 1; beat <= kBeats; ++beat) {
    SCOPED_TRACE(beat);
    const Framing& a = plain[static_cast<size_t>(beat - 1)];
    const Framing& b = scripted[static_cast<size_t>(beat - 1)];
    EXPECT_NEAR(a.scrollX, b.scrollX, 1e-6);
    EXPECT_NEAR(a.scrollY, b.scrollY, 1e-6);
    EXPECT_EQ(a.playerX, b.playerX);
    EXPECT_EQ(a.playerY, b.playerY);
    // The script's pulse on beat 8 zooms in and settles back within two beats.
    if (beat < 8 || beat >= 10) {
      // Beats 8 and 9 are left out, as the pulse is meant to differ there. The looser tolerance
      // allows for the last trace of the zoom easing back.
      EXPECT_NEAR(a.zoom, b.zoom, 1e-3);
    }
  }
  // Beats count from 1 and the list from 0, so index 7 is beat 8.
  EXPECT_GT(scripted[7].zoom, plain[7].zoom) << "the pulse on beat 8";
}

TEST_F(ModchartInPlayTest, TheShippedScriptSwaysTheReceptorsAroundWhereTheyRest) {
  previousDirectory = std::filesystem::current_path();
  std::filesystem::current_path(packFolder());
  setting("botplay", rt::Dynamic(true));
  start(Song::loadFromJson("dimbaloo", "Dimbaloo"));
  runTo(2500);  // the receptors have finished their entrance slide
  ASSERT_NE(bridge(), nullptr);
  const double rest = play->strumLine->y;
  // The sway is measured from this height, so all eight receptors must be resting on it first.
  for (int32_t i = 0; i < 8; ++i) ASSERT_EQ(PlayState::strumLineNotes->at(i)->y, rest) << i;
  ASSERT_GT(play->notes->length, 0) << "the sway runs while notes are on screen";
  // Inside the sway section, at the song's start of time: each receptor sits
  // 10 sin(0.6 i) px from its rest.
  bridge()->setVar("curBeat", 64.0);
  // With the song position at 0 only the receptor's own share of the angle, 0.6 i, is left.
  bridge()->setVar("songPos", 0.0);
  // The hook is called directly because a normal step would first set the globals from the play
  // and overwrite the two values above.
  bridge()->executeState("update", {rt::Dynamic(0.0)});
  for (int32_t i = 0; i < 8; ++i) {
    // Receptor 0 stays at rest, receptor 1 moves by 5.65 and receptor 6 by -4.43. The tolerance of
    // 1 leaves room for positions cut to whole pixels, as setActorX cuts 100.9 to 100.
    EXPECT_NEAR(PlayState::strumLineNotes->at(i)->y, rest + 10 * std::sin(i * 0.6), 1.0) << i;
  }
  EXPECT_EQ(tracedCount("Lua error"), 0);
}

}  // namespace
}  // namespace beatwick::test
