// A key press reaching a just-pressed action in a running game at 120 steps
// per second: whether a frame runs two steps (60 frames per second) or one
// (120), the action is true in exactly one step, the first after the press,
// and the action manager registered with the inputs sees the keyboard's
// state of the same step.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/input/actions/BkActionManager.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "display/Stage.h"
#include "display/events/KeyboardEvent.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::test {
namespace {

using namespace BkInputStates;

// Reads the action once per step, after the inputs were updated.
class ActionReader : public BkState {
 public:
  rt::Ref<BkActionDigital> action;
  std::vector<bool> seen;
  void update(double elapsed) override {
    if (action) seen.push_back(action->check());
    BkState::update(elapsed);
  }
};

class ActionStepInGameTest : public CoreTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  void TearDown() override {
    if (game && game->_state) game->_state->destroy();
    stage->removeChildren();
    game = nullptr;
    reader = nullptr;
    CoreTest::TearDown();
  }
  // Frame lengths in whole milliseconds that average 1000 / draw rate.
  void frame() {
    ++frames;
    const int32_t drawRate = GetParam();
    now = 1000 + frames * 1000 / drawRate;
    stage->broadcastEnterFrame();
  }
  void key(std::string_view type, int32_t code) {
    display::KeyboardEvent event(type, 0, static_cast<uint32_t>(code));
    stage->dispatchEvent(event);
  }

  int32_t now = 1000;
  int32_t frames = 0;
  rt::Ref<display::Stage> stage = rt::make<display::Stage>(1280, 720, 60);
  rt::Ref<BkGame> game;
  rt::Ref<ActionReader> reader;
};

TEST_P(ActionStepInGameTest, JustPressedIsTrueInExactlyOneStep) {
  const int32_t drawRate = GetParam();
  game = rt::make<BkGame>(1280, 720, [this] { return rt::Ref<BkState>(reader = rt::make<ActionReader>()); }, 1.0,
                          120, drawRate, true);
  game->getTimer = [this] { return now; };
  stage->addChild(game);
  frame();
  ASSERT_TRUE(reader);
  ASSERT_TRUE(BkG::keys);

  // Registered after the engine's own input managers, as the game does.
  auto manager = BkG::inputs->add(rt::make<BkActionManager>());
  auto controls = rt::make<BkActionSet>("controls");
  auto jump = rt::make<BkActionDigital>("jump");
  jump->addKey(BkKey::SPACE, JUST_PRESSED);
  int setReads = 0;
  auto held = rt::make<BkActionDigital>("held", [&](BkActionDigital&) { ++setReads; });
  held->addKey(BkKey::SPACE, PRESSED);
  controls->add(jump);
  controls->add(held);
  manager->activateSet(manager->addSet(controls), BkInputDevice::KEYBOARD, BkInputDeviceID::ALL);
  reader->action = jump;
  for (int i = 0; i < 4; ++i) frame();

  key(display::KeyboardEvent::KEY_DOWN, BkKey::SPACE);
  const size_t before = reader->seen.size();
  const int64_t stepsBefore = game->steps;
  frame();
  const int64_t pressFrameSteps = game->steps - stepsBefore;
  // The frame after the press runs as many steps as the rates say.
  EXPECT_EQ(pressFrameSteps, 120 / drawRate);
  for (int i = 0; i < 6; ++i) frame();
  const int64_t heldSteps = game->steps - stepsBefore;
  key(display::KeyboardEvent::KEY_UP, BkKey::SPACE);
  for (int i = 0; i < 4; ++i) frame();

  ASSERT_GT(reader->seen.size(), before);
  EXPECT_EQ(std::count(reader->seen.begin(), reader->seen.end(), true), 1);
  EXPECT_TRUE(reader->seen[before]) << "true in the first step after the press";
  // The manager's set read the held action once per step while it was down.
  EXPECT_GE(heldSteps, 7 * 120 / drawRate - 1);
  EXPECT_EQ(setReads, heldSteps);
}

INSTANTIATE_TEST_SUITE_P(DrawRates, ActionStepInGameTest, ::testing::Values(60, 120),
                         [](const auto& info) { return std::to_string(info.param) + "PerSecond"; });

}  // namespace
}  // namespace brindlekit::test
