// The road of a key press through the running game: a "keyDown" on the stage
// between two frames is seen by the state as justPressed in the next step
// only, and a volume key's release changes the master volume in the step
// after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/input/keyboard/BkKeyList.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/system/ui/BkSoundTray.h"
#include "brindlekit/util/BkSave.h"
#include "runtime/AnonObject.h"
#include "display/Stage.h"
#include "display/events/KeyboardEvent.h"
#include "display/media/SharedObject.h"
#include "host/LocalStore.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace {

using namespace brindlekit;


class KeyWatcher : public BkState {
 public:
  std::vector<int> seen;  // per step: 2 just pressed, 1 pressed, -1 just released, 0 up
  void update(double elapsed) override {
    BkKeyboard* keys = keyboard();
    int state = 0;
    if (keys->justPressed->get_SPACE()) state = 2;
    else if (keys->pressed->get_SPACE()) state = 1;
    else if (keys->justReleased->get_SPACE()) state = -1;
    seen.push_back(state);
    BkState::update(elapsed);
  }
  static BkKeyboard* keyboard() { return BkG::keys.get(); }
};

class KeyboardInGameTest : public test::CoreTest {
 protected:
  void SetUp() override {
    test::CoreTest::SetUp();
    // A store of its own, so a volume saved by an earlier run is not read back.
    char pattern[] = "/tmp/bkkeys-XXXXXX";
    store = mkdtemp(pattern);
    host::LocalStore::setRoot(store.string());
    display::SharedObject::closeAll();
    game = rt::make<BkGame>(1280, 720, [this] { return rt::Ref<BkState>(watcher = rt::make<KeyWatcher>()); }, 1.0,
                            60, 60, true);
    game->getTimer = [this] { return now; };
    BkG::inputs->add(rt::make<BkKeyboard>());  // no-op when the registry made one already
    stage->addChild(game);
  }
  void TearDown() override {
    if (game && game->_state) game->_state->destroy();
    stage->removeChildren();
    game = nullptr;
    watcher = nullptr;
    test::CoreTest::TearDown();
    display::SharedObject::closeAll();
    std::filesystem::remove_all(store);
  }
  void frame() {
    now += 1000 / 60 + 1;
    stage->broadcastEnterFrame();
  }
  void key(std::string_view type, int32_t code) {
    display::KeyboardEvent event(type, 0, static_cast<uint32_t>(code));
    stage->dispatchEvent(event);
  }

  std::filesystem::path store;
  int32_t now = 1000;
  rt::Ref<display::Stage> stage = rt::make<display::Stage>(1280, 720, 60);
  rt::Ref<BkGame> game;
  rt::Ref<KeyWatcher> watcher;
};

TEST_F(KeyboardInGameTest, StateSeesEachTransientStateForExactlyOneStep) {
  frame();
  ASSERT_TRUE(watcher);
  ASSERT_NE(KeyWatcher::keyboard(), nullptr);
  watcher->seen.clear();
  key(display::KeyboardEvent::KEY_DOWN, BkKey::SPACE);
  frame();
  frame();
  key(display::KeyboardEvent::KEY_UP, BkKey::SPACE);
  frame();
  frame();
  ASSERT_FALSE(watcher->seen.empty());
  // However many steps a frame runs, the first one after the event sees it.
  std::vector<int> transitions;
  for (int s : watcher->seen) {
    if (transitions.empty() || transitions.back() != s) transitions.push_back(s);
  }
  EXPECT_EQ(transitions, (std::vector<int>{2, 1, -1, 0}));
  EXPECT_EQ(std::count(watcher->seen.begin(), watcher->seen.end(), 2), 1);
  EXPECT_EQ(std::count(watcher->seen.begin(), watcher->seen.end(), -1), 1);
}

TEST_F(KeyboardInGameTest, VolumeKeyReleaseChangesTheMasterVolume) {
  frame();
  ASSERT_TRUE(BkG::sound);
  const double before = BkG::sound->volume;
  key(display::KeyboardEvent::KEY_DOWN, BkKey::MINUS);
  frame();
  key(display::KeyboardEvent::KEY_UP, BkKey::MINUS);
  frame();
  EXPECT_NEAR(BkG::sound->volume, std::max(0.0, before - 0.1), 1e-9);

  // The tray shows on the game, hides after a second and a slide, and only
  // then saves the volume for the next start.
  auto tray = BkG::sound->soundTray;
  ASSERT_TRUE(tray);
  EXPECT_EQ(tray->parent(), game.get());
  EXPECT_TRUE(tray->visible());
  ASSERT_TRUE(BkG::save && BkG::save->data);
  EXPECT_FALSE(BkG::save->data->has("volume"));
  for (int i = 0; i < 200 && tray->active; ++i) frame();
  EXPECT_FALSE(tray->active);
  EXPECT_FALSE(tray->visible());
  EXPECT_NEAR(BkG::save->data->get("volume").toFloat(), BkG::sound->volume, 1e-12);
  EXPECT_EQ(BkG::save->data->get("mute"), rt::Dynamic(false));
}

}  // namespace
