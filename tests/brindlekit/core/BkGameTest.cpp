/*
 * Runs a whole game on a headless stage with a hand-moved clock and checks what its loop does
 * frame by frame. A test calls start(), which puts the game on the stage and so starts it, then
 * frame(), which moves the clock and sends one enter-frame. Screens and signal listeners write
 * into one shared log, so a single list shows the order of signals, state changes, updates and
 * draws; take() empties it between steps. Requests such as a state switch or a reset are made
 * between frames or inside an update and take effect at a later step. The BkG statics are shared,
 * so settings are made after start().
 */
#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkState.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "brindlekit/system/frontEnds/VCRFrontEnd.h"
#include "display/BitmapData.h"
#include "display/DeferredFrees.h"
#include "display/Lib.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/TextureUploads.h"
#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"
#include "display/events/Event.h"
#include "runtime/Error.h"
#include "tests/display/CountedTexture.h"

namespace brindlekit::test {
namespace {

// A screen that logs its milestones into the shared log and remembers the
// elapsed time of each update.
class Screen : public BkState {
 public:
  // The log is borrowed, not owned, and must outlive the screen, since destroy() still writes to
  // it.
  Screen(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  std::vector<double> elapsed;
  // Runs inside update(), after the elapsed time is recorded and before the base update, so a test
  // can make requests from the middle of a step.
  std::function<void()> onUpdate;
  // Runs at the start of draw(); moving the clock in it makes the draw seem to take that long.
  std::function<void()> onDraw;
  void create() override { note("create"); }
  void draw() override {
    if (onDraw) onDraw();
    BkState::draw();
  }
  void update(double e) override {
    elapsed.push_back(e);
    if (onUpdate) onUpdate();
    BkState::update(e);
  }
  void destroy() override {
    note("destroy");
    BkState::destroy();
  }
  // The copy shares the log but gets a prime on its name, so "first'" in the log means a state
  // made by newInstance() and not by the game's factory.
  rt::Ref<BkState> newInstance() const override { return rt::make<Screen>(log_, name_ + "'"); }
  void note(const char* what) { log_->push_back(name_ + "." + what); }
  bool refuseSwitch = false;
  // Answering false turns a requested switch down.
  bool switchTo(const rt::Ref<BkState>&) override { return !refuseSwitch; }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class BkGameTest : public CoreTest {
 protected:
  // The clock the game reads, in milliseconds. It stands still unless frame() or a draw hook moves
  // it.
  int32_t now = 1000;
  // Declared ahead of the game and the screens, so it is destroyed after them; a screen keeps a
  // plain pointer to it.
  std::vector<std::string> log;
  rt::Ref<display::Stage> stage = rt::make<display::Stage>(1280, 720, 60);
  rt::Ref<BkGame> game;
  rt::Ref<Screen> first;

  // Creates the game on a headless stage; its start-up log is dropped unless kept.
  void start(int32_t updateRate, int32_t drawRate, bool keepLog = false) {
    // The factory also stores what it makes in `first`. It runs again on a game reset, and `first`
    // then points to the new screen.
    game = rt::make<BkGame>(1280, 720, [this] { return rt::Ref<BkState>(first = rt::make<Screen>(&log, "first")); },
                            1.0, updateRate, drawRate, true);
    // The clock has to be replaced before addChild, which starts the game, so that no time is
    // taken from the real one.
    game->getTimer = [this] { return now; };
    stage->addChild(game);  // starts the game
    if (!keepLog) log.clear();
  }
  void TearDown() override {
    // The game may have moved on to another state than `first`, so the current one is destroyed,
    // while the game is still on the stage.
    if (game && game->_state) game->_state->destroy();
    stage->removeChildren();
    game = nullptr;
    first = nullptr;
    CoreTest::TearDown();
  }
  // Listens on the signals BkG holds at this moment, so a test that rebuilds the statics calls
  // this after doing so.
  void recordSignals() {
    SignalFrontEnd& s = *BkG::signals;
    auto on = [this](const rt::Ref<BkBaseSignal>& signal, std::string name) {
      // The name is captured by value, because the parameter is gone by the time the signal fires.
      signal->add(listener([this, name](rt::Args) { log.push_back(name); }));
    };
    on(s.preGameReset, "preGameReset");
    on(s.postGameReset, "postGameReset");
    on(s.preStateSwitch, "preStateSwitch");
    on(s.postStateSwitch, "postStateSwitch");
    on(s.preGameStart, "preGameStart");
    on(s.postGameStart, "postGameStart");
    on(s.preUpdate, "preUpdate");
    on(s.postUpdate, "postUpdate");
    on(s.preDraw, "preDraw");
    on(s.postDraw, "postDraw");
    on(s.focusLost, "focusLost");
    on(s.focusGained, "focusGained");
    // Logs the ID of the state the signal carries, which shows that listeners get the new state
    // and not the one being left.
    s.preStateCreate->add(listener([this](rt::Args v) {
      log.push_back("preStateCreate(" + std::to_string(carried(v[0])->ID) + ")");
    }));
    s.gameResized->add(listener([this](rt::Args v) {
      log.push_back("gameResized(" + std::to_string(v[0].asInt()) + "x" + std::to_string(v[1].asInt()) + ")");
    }));
  }
  // Advances the fake clock and delivers one enter-frame through the stage.
  void frame(int32_t ms) {
    // The clock moves first, so the game measures exactly `ms` since the frame before.
    now += ms;
    stage->broadcastEnterFrame();
  }
  std::vector<std::string> take() { return std::exchange(log, {}); }
  // Counts without emptying the log, unlike take().
  int count(const std::string& what) const { return static_cast<int>(std::count(log.begin(), log.end(), what)); }
};

TEST_F(BkGameTest, AccumulatorOutcomes) {
  struct Row {
    const char* what;
    int32_t updateRate, drawRate;
    bool fixed;
    std::vector<int32_t> frameMs;
    std::vector<int> stepsPerFrame;
  };
  // In the first row 25 ms is capped to 15.67, and one step leaves 7.33. Adding 5 gives 12.33, a
  // step, leaving 4; the next 5 gives 9, a step, leaving 0.67; the third 5 reaches only 5.67, so
  // nothing runs. In the second row 16 ms gives two steps where 16 / 8.33 alone allows one, so the
  // accumulator does not start empty. With the fixed step off each frame steps once, even one of 0
  // ms.
  const Row rows[] = {
      // Step 8.33 ms, cap 15.67 ms: at most one step a frame; a short frame
      // steps only once the accumulator has gathered enough.
      {"120/120", 120, 120, true, {25, 5, 5, 5, 8, 9}, {1, 1, 1, 0, 1, 1}},
      // Cap 32.33 ms: up to three steps in a long frame.
      {"120/60", 120, 60, true, {16, 100, 17, 0}, {2, 3, 2, 0}},
      {"fixed off", 120, 120, false, {25, 5, 0, 300}, {1, 1, 1, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row starts from fresh statics and an empty stage, so neither settings nor the game of
    // the row before reach it.
    BkG::shutdown();
    BkG::initStatics();
    log.clear();
    stage->removeChildren();
    start(row.updateRate, row.drawRate);
    // Set once the game has started and before the first counted frame.
    BkG::fixedTimestep = row.fixed;
    recordSignals();
    for (size_t i = 0; i < row.frameMs.size(); ++i) {
      SCOPED_TRACE(i);
      log.clear();
      frame(row.frameMs[i]);
      EXPECT_EQ(count("preUpdate"), row.stepsPerFrame[i]);
      EXPECT_EQ(count("preDraw"), 1);  // one draw per frame, stepped or not
    }
    // The next start() puts another screen into `first`, so this one is destroyed while it can
    // still be reached.
    first->destroy();
  }
}

TEST_F(BkGameTest, ElapsedIsTheFixedStepOrTheCappedFrameTime) {
  start(120, 120);
  // Set after start(), because starting includes a game reset, and a reset puts timeScale back to
  // 1.
  BkG::timeScale = 0.5;
  frame(25);
  frame(9);
  ASSERT_EQ(first->elapsed.size(), 2u);
  // The frames took 25 and 9 ms, yet both steps report the fixed 1/120 s, halved by timeScale.
  for (double e : first->elapsed) EXPECT_DOUBLE_EQ(e, 0.5 / 120);

  BkG::fixedTimestep = false;
  BkG::timeScale = 1.0;
  first->elapsed.clear();
  frame(40);
  frame(300);  // capped at maxElapsed
  BkG::timeScale = 2.0;
  frame(300);  // cap scales with timeScale
  // 40 ms passes as 0.04 s and 300 ms is cut to 0.1. At double speed 0.3 becomes 0.6 and is cut to
  // 0.1 × 2 = 0.2.
  EXPECT_EQ(first->elapsed, (std::vector<double>{0.04, 0.1, 0.2}));
}

TEST_F(BkGameTest, StartSwitchAndResizeOrder) {
  // The listeners must be in place before the game starts, so the statics are built here first and
  // the start-up log is kept.
  BkG::initStatics();
  recordSignals();
  start(120, 120, true);
  const std::string id = std::to_string(first->ID);
  // The first state goes in by the same switch as later ones, so the game-start signals lie inside
  // the state-switch pair. The resize comes last, when there is a state to hear it.
  EXPECT_EQ(take(), (std::vector<std::string>{"preGameReset", "postGameReset", "preStateSwitch", "preGameStart",
                                              "preStateCreate(" + id + ")", "first.create", "postGameStart",
                                              "postStateSwitch", "gameResized(1280x720)"}));
  // 9 ms is just over the 8.33 ms step, so the frame holds exactly one update.
  frame(9);
  EXPECT_EQ(take(), (std::vector<std::string>{"preUpdate", "postUpdate", "preDraw", "postDraw"}));
}

TEST_F(BkGameTest, SwitchRequestedDuringUpdateHappensAtNextUpdate) {
  start(120, 120);
  rt::Ref<Screen> second = rt::make<Screen>(&log, "second");
  rt::Ref<Screen> third = rt::make<Screen>(&log, "third");
  first->onUpdate = [&] {
    BkG::switchState(third);
    BkG::switchState(second);  // the later request wins
  };
  recordSignals();
  frame(9);
  // A request made during an update is only noted: the frame finishes with the old state, which is
  // also the one drawn.
  EXPECT_EQ(game->_state, first);
  EXPECT_EQ(take(), (std::vector<std::string>{"preUpdate", "postUpdate", "preDraw", "postDraw"}));
  first->onUpdate = nullptr;
  frame(9);
  const std::string id = std::to_string(second->ID);
  // The switch runs ahead of preUpdate, so the old state is gone before the new one is created,
  // and the new one gets its first update in the same frame.
  EXPECT_EQ(take(), (std::vector<std::string>{"preStateSwitch", "first.destroy", "preStateCreate(" + id + ")",
                                              "second.create", "postStateSwitch", "preUpdate", "postUpdate",
                                              "preDraw", "postDraw"}));
  EXPECT_EQ(game->_state, second);
  EXPECT_EQ(second->elapsed.size(), 1u);
  // `third` was replaced as the request before it ever became the game's state, so the game does
  // not destroy it and the test must.
  third->destroy();
}

TEST_F(BkGameTest, RefusedSwitchAndResetState) {
  start(120, 120);
  first->refuseSwitch = true;
  BkG::switchState(rt::make<Screen>(&log, "never"));
  // A refused request leaves the current state as the requested one, so the next step has nothing
  // to switch to.
  EXPECT_EQ(game->_requestedState, first);
  first->refuseSwitch = false;

  // The reset asks the state for a new instance of itself, hence the primed name in the log.
  BkG::resetState();
  frame(9);
  ASSERT_NE(game->_state, first);
  EXPECT_EQ(take(), (std::vector<std::string>{"first.destroy", "first'.create"}));
}

TEST_F(BkGameTest, GameResetRunsAtNextStepAndStartsAgain) {
  start(120, 120);
  recordSignals();
  // A value away from the default, so that the 1.0 after the frame can only come from the reset.
  BkG::timeScale = 3;
  BkG::resetGame();
  // Asking for the reset sends nothing; the work waits for the next step.
  EXPECT_EQ(take(), std::vector<std::string>{});
  frame(9);
  EXPECT_EQ(BkG::timeScale, 1.0);
  const std::string id = std::to_string(game->_state->ID);
  // Both reset signals go out while the old state still exists. The new one is called "first"
  // without a prime, because it comes from the game's factory and not from newInstance().
  EXPECT_EQ(take(), (std::vector<std::string>{"preGameReset", "postGameReset", "preStateSwitch", "first.destroy",
                                              "preGameStart", "preStateCreate(" + id + ")", "first.create",
                                              "postGameStart", "postStateSwitch", "preUpdate", "postUpdate",
                                              "preDraw", "postDraw"}));
}

TEST_F(BkGameTest, InactiveStateStopsUpdatesAndSwitchesInvisibleStopsDraws) {
  start(120, 120);
  recordSignals();
  // An inactive state holds back the switch as well as its updates. The request is kept and goes
  // through once `active` is true again.
  first->active = false;
  BkG::switchState(rt::make<Screen>(&log, "waiting"));
  frame(9);
  EXPECT_EQ(take(), (std::vector<std::string>{"preDraw", "postDraw"}));
  EXPECT_EQ(game->_state, first);

  first->active = true;
  // Hides the state being left. The switch comes before the draw, so the visible new state decides
  // and the draw signals still go out.
  first->visible = false;
  frame(9);
  EXPECT_EQ(take(), (std::vector<std::string>{"preStateSwitch", "first.destroy", "preStateCreate(" +
                                                  std::to_string(game->_state->ID) + ")",
                                              "waiting.create", "postStateSwitch", "preUpdate", "postUpdate",
                                              "preDraw", "postDraw"}));
  game->_state->visible = false;
  frame(9);
  EXPECT_EQ(take(), (std::vector<std::string>{"preUpdate", "postUpdate"}));
}

TEST_F(BkGameTest, FocusLossWithAutoPauseStopsUpdateAndDraw) {
  start(120, 120);
  recordSignals();
  // The stage runs at the draw rate; losing focus lowers it to 10 until focus comes back.
  EXPECT_EQ(game->stageFrameRate(), 120);
  stage->broadcast(display::Event::DEACTIVATE);
  EXPECT_EQ(game->stageFrameRate(), 10);
  // Two frames pass without an update or a draw, which leaves the focus signal alone in the log.
  frame(100);
  frame(100);
  EXPECT_EQ(take(), std::vector<std::string>{"focusLost"});
  stage->broadcast(display::Event::ACTIVATE);
  EXPECT_EQ(game->stageFrameRate(), 120);
  frame(9);
  EXPECT_EQ(take(), (std::vector<std::string>{"focusGained", "preUpdate", "postUpdate", "preDraw", "postDraw"}));

  // Without auto-pause the signal still goes out, but the loop runs on.
  BkG::autoPause = false;
  stage->broadcast(display::Event::DEACTIVATE);
  frame(9);
  EXPECT_EQ(take(), (std::vector<std::string>{"focusLost", "preUpdate", "postUpdate", "preDraw", "postDraw"}));
  EXPECT_EQ(game->stageFrameRate(), 120);
}

TEST_F(BkGameTest, PausedRecorderStepsOnlyOnRequestOrPendingSwitch) {
  start(120, 120);
  recordSignals();
  // A paused recorder stops the draw too, not just the update.
  BkG::vcr->paused = true;
  frame(9);
  EXPECT_EQ(take(), std::vector<std::string>{});
  BkG::vcr->stepRequested = true;
  frame(9);
  EXPECT_EQ(count("preUpdate"), 1);
  // The loop clears the request when it takes it, so one request gives one step.
  EXPECT_FALSE(BkG::vcr->stepRequested);
  take();
  // No step is requested here: a pending switch alone gets the loop past the pause.
  BkG::switchState(rt::make<Screen>(&log, "next"));
  frame(9);
  EXPECT_EQ(count("next.create"), 1);
}

TEST_F(BkGameTest, FrameRateSettersRefuseZeroAndBelow) {
  start(120, 60);
  EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / 120);
  // The cap is two draw frames less a millisecond: 2000 / 60 - 1 = 32.33 ms.
  EXPECT_DOUBLE_EQ(game->_maxAccumulation, 2000.0 / 60 - 1);
  // INT32_MIN is among them because its negation does not fit an int32_t. A refused value must
  // leave both rates and the step as they were.
  for (int32_t bad : {0, -30, INT32_MIN}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(BkG::set_updateFramerate(bad), rt::Error);
    EXPECT_THROW(BkG::set_drawFramerate(bad), rt::Error);
    EXPECT_EQ(BkG::updateFramerate, 120);
    EXPECT_EQ(BkG::drawFramerate, 60);
    EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / 120);
  }
  // A slow update rate raises the cap to one step.
  BkG::set_updateFramerate(10);
  // At 10 updates a second a step is 100 ms, more than the 32.33 ms cap. Left there, the cap would
  // keep the accumulator from ever reaching a step.
  EXPECT_DOUBLE_EQ(game->_maxAccumulation, 100);
  EXPECT_EQ(game->stageFrameRate(), 60);
  EXPECT_THROW(rt::make<BkGame>(0, 0, nullptr, 1.0, 0, 60), rt::Error);
}

TEST_F(BkGameTest, SizesAndRegistryAfterInit) {
  game = rt::make<BkGame>(-640, 0, nullptr, 2.0, 120, 120, true);
  EXPECT_EQ(BkG::game, game.get());
  EXPECT_EQ(BkG::width, 640);   // absolute value
  EXPECT_EQ(BkG::height, 0);    // no stage yet: its height is 0
  EXPECT_TRUE(BkG::renderTile);
  EXPECT_FALSE(BkG::renderBlit);
  EXPECT_EQ(BkG::initialZoom, 2.0);
  EXPECT_EQ(BkCamera::defaultZoom, 2.0);
  // Creating without a stage waits.
  game->create();
  EXPECT_EQ(game->_state, nullptr);
  auto other = rt::make<display::Stage>(800, 600, 30);
  other->addChild(game);
  ASSERT_NE(game->_state, nullptr);
  // The stage was made with 30 frames a second; the game sets its own draw rate when it is added.
  EXPECT_EQ(other->frameRate(), 120);
  // The one camera's display object sits directly below the input container.
  EXPECT_EQ(game->getChildAt(0), BkG::camera->flashSprite);
  EXPECT_EQ(game->getChildAt(1), game->_inputContainer);
  EXPECT_EQ(BkG::camera->width, 640);
  EXPECT_EQ(BkG::cameras->list.size(), 1u);
  EXPECT_EQ(BkG::VERSION->toString(), "Brindlekit 4.9.0");
  // This stage is the test's own, and TearDown empties only the fixture's, so the game is taken
  // off here.
  other->removeChildren();
}

TEST_F(BkGameTest, ChildrenBelowTheMouseAndRemovedFromStage) {
  start(120, 120);
  auto a = rt::make<display::Sprite>(), b = rt::make<display::Sprite>(), c = rt::make<display::Sprite>();
  const int32_t inputIndex = game->getChildIndex(game->_inputContainer.get());
  BkG::addChildBelowMouse(a);  // directly below the input container, which moves up one place
  EXPECT_EQ(game->getChildIndex(a.get()), inputIndex);
  EXPECT_EQ(game->getChildIndex(game->_inputContainer.get()), inputIndex + 1);
  BkG::addChildBelowMouse(b, 100);  // past the end: on top
  EXPECT_EQ(game->getChildIndex(b.get()), game->numChildren() - 1);
  BkG::addChildBelowMouse(c, -100);  // before the start: at 0
  EXPECT_EQ(game->getChildIndex(c.get()), 0);
  // INT32_MAX plus the input container's index does not fit in 32 bits; the sprite must still end
  // up in the game.
  EXPECT_EQ(BkG::addChildBelowMouse(rt::make<display::Sprite>(), INT32_MAX)->parent(), game.get());
  BkG::removeChild(a);
  EXPECT_FALSE(game->contains(a.get()));

  EXPECT_FALSE(BkG::get_fullscreen());
  EXPECT_FALSE(BkG::set_fullscreen(false));
  BkG::set_fullscreen(true);
  EXPECT_TRUE(BkG::get_fullscreen());

  // Off the stage the game no longer hears its frames.
  recordSignals();
  stage->removeChild(game);
  frame(9);
  EXPECT_EQ(take(), std::vector<std::string>{});
}

TEST_F(BkGameTest, StateSwitchReplacesTheCameras) {
  start(120, 120);
  // A second camera, so the test covers one added by hand as well as the one the game made.
  auto extra = BkG::cameras->add(rt::make<BkCamera>());
  auto before = BkG::camera;
  BkG::switchState(rt::make<Screen>(&log, "next"));
  frame(9);
  EXPECT_FALSE(extra->exists);
  EXPECT_FALSE(before->exists);
  ASSERT_EQ(BkG::cameras->list.size(), 1u);
  EXPECT_EQ(BkG::cameras->list[0], BkG::camera);
  // The new camera counts from 0 again, and the default list holds it alone, with no camera of the
  // old state left in it.
  EXPECT_EQ(BkG::camera->ID, 0);
  EXPECT_EQ(*BkCamera::defaultCameras, BkCameraList{BkG::camera});
}

}  // namespace
TEST_F(BkGameTest, GraphicsFromAssetsAreTakenAgainWhenALibraryChanges) {
  int loads = 0;
  BkAssets::bitmapLoader = [&](const std::string& id) -> rt::Ref<display::BitmapData> {
    if (id != "images/stage.png") return nullptr;
    ++loads;
    // The load's number goes into the pixel, so the colour tells which load a bitmap came from:
    // 0xFF000002 is the second.
    return rt::make<display::BitmapData>(4, 4, true, 0xFF000000u | static_cast<uint32_t>(loads));
  };
  start(60, 60);
  auto graphic = BkGraphic::fromAssetKey("images/stage.png");
  ASSERT_TRUE(graphic);
  ASSERT_EQ(loads, 1);
  auto manifest = host::AssetManifest::parse(R"({"assets": []})", "manifest/extra.json", "");
  // The new library lists no assets, so it is the registration alone that makes the game load the
  // picture again.
  host::Assets::registerLibrary("extra", host::AssetLibrary::fromManifest(manifest));
  EXPECT_EQ(loads, 2);
  // Read through the graphic taken before the change: the same object now carries the new bitmap.
  EXPECT_EQ(graphic->bitmap->getPixel32(0, 0), 0xFF000002u);

  // A game that is gone no longer listens.
  if (game->_state) game->_state->destroy();
  stage->removeChildren();
  // The stage let go of the game in the line before, so this drops the fixture's own reference to
  // it.
  game = nullptr;
  host::Assets::registerLibrary("more", host::AssetLibrary::fromManifest(manifest));
  EXPECT_EQ(loads, 2);
  // The loader holds `loads` by reference, and both it and the libraries are static, so they are
  // cleared before the test returns.
  BkAssets::bitmapLoader = nullptr;
  host::Assets::reset();
}

TEST_F(BkGameTest, ASizeOfZeroTakesTheWindowsSizeBeforeTheGameIsOnTheStage) {
  auto window = rt::make<display::Stage>(800, 600, 60);
  auto root = rt::make<display::Sprite>();
  window->addChild(root);
  rt::Ref<display::Sprite> previous = display::Lib::current;
  // The game is on no stage yet, so it can find a size only through the stage that holds the
  // current root. The old root is put back afterwards because it is shared by everything.
  display::Lib::current = root;
  game = rt::make<BkGame>(0, 0, nullptr, 1.0, 60, 60, true);
  EXPECT_EQ(BkG::width, 800);
  EXPECT_EQ(BkG::height, 600);
  display::Lib::current = previous;
  game = nullptr;
}

TEST_F(BkGameTest, TheRenderPathFollowsTheWindowsContextType) {
  struct Row {
    const char* contextType;
    bool blit;
  };
  for (const Row& row : {Row{"opengl", false}, Row{"opengles", false}, Row{"webgl", false}, Row{"software", true}}) {
    SCOPED_TRACE(row.contextType);
    auto window = rt::make<display::Stage>(800, 600, 60);
    // Must be set before the game is made, since the constructor picks the render path.
    window->contextType = row.contextType;
    auto root = rt::make<display::Sprite>();
    window->addChild(root);
    rt::Ref<display::Sprite> previous = display::Lib::current;
    display::Lib::current = root;
    game = rt::make<BkGame>(640, 360, nullptr, 1.0, 60, 60, true);
    display::Lib::current = previous;
    EXPECT_EQ(BkG::renderBlit, row.blit);
    EXPECT_EQ(BkG::renderTile, !row.blit);
    EXPECT_EQ(BkG::renderMethod, row.blit ? BkRenderMethod::BLITTING : BkRenderMethod::DRAW_TILES);
    // Blit mode places objects on whole pixels.
    EXPECT_EQ(BkObject::defaultPixelPerfectPosition, row.blit);
    game = nullptr;
  }
  BkG::game = nullptr;
  // The last row left blit mode and whole-pixel placement on, so the values below show that the
  // call turns both back.
  BkG::initRenderMethod();  // no window: the display layer's default
  EXPECT_TRUE(BkG::renderTile);
  EXPECT_FALSE(BkObject::defaultPixelPerfectPosition);
}

// The frame that switches holds the new screen's set-up and its first draw:
// the renderer sends nothing ahead after it, and frames without a switch do.
TEST_F(BkGameTest, TheFrameOfASwitchAsksTheRendererToSendNothingAhead) {
  start(120, 120);
  // takeSkip() clears what it reports, so anything the start-up left is taken off before the first
  // check.
  display::TextureUploads::takeSkip();
  frame(9);
  EXPECT_FALSE(display::TextureUploads::takeSkip()) << "no switch";
  BkG::switchState(rt::make<Screen>(&log, "next"));
  frame(9);
  EXPECT_TRUE(display::TextureUploads::takeSkip()) << "the switch's frame";
  EXPECT_FALSE(display::TextureUploads::takeSkip()) << "asked once";
  frame(9);
  EXPECT_FALSE(display::TextureUploads::takeSkip()) << "the frame after";
}

// The freed heap goes back once per switch, never in the switch's own frame
// (the new screen's set-up and first draw), but in the first frame from
// HEAP_BACK_FIRST_FRAME on whose steps and draw left room, and at the latest
// at HEAP_BACK_LAST_FRAME.
TEST_F(BkGameTest, TheFreedHeapGoesBackOnceASwitchInALaterFrameWithRoom) {
  constexpr int32_t room = BkGame::HEAP_BACK_ROOM_MS, first = BkGame::HEAP_BACK_FIRST_FRAME;
  constexpr int32_t last = BkGame::HEAP_BACK_LAST_FRAME;
  struct Row {
    const char* what;
    std::vector<int32_t> drawMs;  // what each frame's draw takes, from the switch's own frame on
    int32_t heavyAfter;           // and every later frame's
    int32_t expectedFrame;
  };
  // The lists are laid out for a first allowed frame of 2: in the fourth row frames 2 and 3 are
  // over the room, so frame 4, first + 2, takes it. Another constant would need the lists shifted.
  const Row rows[] = {
      {"light frames: the first allowed", {}, 0, first},
      {"a heavy set-up does not delay a light frame after it", {room + 9, room + 9}, 0, first},
      {"a frame at the room takes it", {0, 0, room}, room, first},
      {"heavy frames are passed over", {0, 0, room + 1, room + 7}, 0, first + 2},
      {"heavy all along: the last allowed frame", {}, room + 1, last},
  };
  start(120, 120);
  int handBacks = 0;
  game->giveHeapBack = [&] { ++handBacks; };
  // The start-up counts as a switch, so its hand-back is run off here and cannot be mistaken for
  // that of the first row.
  for (int i = 0; i <= last; ++i) frame(9);
  ASSERT_EQ(handBacks, 1) << "the start-up's own switch";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    handBacks = 0;
    auto next = rt::make<Screen>(&log, "next");
    // Starts at -1 so that the first draw, in the switch's own frame, makes it 0; frame numbers
    // count from there.
    int32_t drawn = -1;  // frames of `next` drawn
    next->onDraw = [&] {
      ++drawn;
      const size_t at = static_cast<size_t>(drawn);
      // Moves the clock during the draw, which the game sees as time the draw took.
      now += at < row.drawMs.size() ? row.drawMs[at] : row.heavyAfter;
    };
    BkG::switchState(next);
    int32_t handedBackAt = -1;
    // Goes a few frames beyond the last allowed one, so that a second hand-back would show in the
    // count.
    for (int i = 0; i <= last + 5; ++i) {
      frame(9);
      // `drawn` is the number of the frame that has just ended, so this keeps the frame of the
      // first hand-back.
      if (handBacks == 1 && handedBackAt < 0) handedBackAt = drawn;
    }
    EXPECT_EQ(handBacks, 1);
    EXPECT_EQ(handedBackAt, row.expectedFrame);
  }
}

// Two switches before the hand-back: one hand-back, counted from the later.
// A game left alone after it gives nothing more back.
TEST_F(BkGameTest, SwitchesCloseTogetherShareOneHeapHandBack) {
  start(120, 120);
  int handBacks = 0;
  game->giveHeapBack = [&] { ++handBacks; };
  // Frames count from 0, so it takes one call more than the constant to get through the first
  // allowed frame.
  for (int i = 0; i < BkGame::HEAP_BACK_FIRST_FRAME + 1; ++i) frame(9);
  EXPECT_EQ(handBacks, 1) << "the start-up's switch";
  BkG::switchState(rt::make<Screen>(&log, "a"));
  // Two frames are a's numbers 0 and 1, too early for a hand-back, so its request is still open
  // when b comes in.
  frame(9);
  frame(9);
  BkG::switchState(rt::make<Screen>(&log, "b"));
  // These are b's frames from 0 up to one before the first allowed, so a count still running from
  // a would hand back here.
  for (int i = 0; i < BkGame::HEAP_BACK_FIRST_FRAME; ++i) frame(9);
  EXPECT_EQ(handBacks, 1) << "not before b's own frames allow";
  // Long enough for b's hand-back and for another one after it, so the count of 2 shows that none
  // followed.
  for (int i = 0; i < BkGame::HEAP_BACK_LAST_FRAME * 2; ++i) frame(9);
  EXPECT_EQ(handBacks, 2);
}

// The switch destroys the pictures the cache lets go, as before, but what
// they held is freed from the frame after the switch's, which sets the new
// screen up; a picture still in use is left whole.
TEST_F(BkGameTest, WhatTheOldScreensPicturesHeldIsFreedFromTheFrameAfterTheSwitch) {
  start(120, 120);
  frame(9);
  // Nothing counts as using this picture, so the switch lets it go; the use count of 1 keeps the
  // smaller one in the cache.
  rt::Ref<BkGraphic> unused = BkGraphic::fromRectangle(1200, 1000, 0xFF00FF00u);
  rt::Ref<BkGraphic> used = BkGraphic::fromRectangle(16, 16, 0xFF0000FFu);
  used->set_useCount(1);
  int unusedTextureDeleted = 0, usedTextureDeleted = 0;
  unused->bitmap->setTexture(std::make_unique<display::test::CountedTexture>(&unusedTextureDeleted));
  used->bitmap->setTexture(std::make_unique<display::test::CountedTexture>(&usedTextureDeleted));
  BkG::switchState(rt::make<Screen>(&log, "next"));
  frame(9);
  EXPECT_TRUE(unused->isDestroyed());
  EXPECT_EQ(unused->bitmap->pixels(), nullptr) << "empty at once";
  EXPECT_EQ(unusedTextureDeleted, 0) << "not in the switch's frame";
  // 1200 × 1000 pixels of 4 bytes are 4,800,000 bytes. At least, because other things let go by
  // the switch may wait there too.
  EXPECT_GE(display::DeferredFrees::bytes(), size_t{1200} * 1000 * 4);
  frame(9);
  EXPECT_EQ(unusedTextureDeleted, 1) << "the frame after";
  EXPECT_EQ(display::DeferredFrees::count(), 0u);
  // More frames, so that a late free of the picture still in use would show.
  for (int i = 0; i < 3; ++i) frame(9);
  EXPECT_FALSE(used->isDestroyed());
  EXPECT_EQ(usedTextureDeleted, 0);
  EXPECT_EQ(used->bitmap->getPixel32(3, 3), 0xFF0000FFu);
  used->bitmap->setTexture(nullptr);  // its counter goes with this test
}

}  // namespace brindlekit::test
