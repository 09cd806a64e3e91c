// Quick taps in the running game: a key or mouse button that goes down and
// up before any step saw it is still just pressed in the next step and just
// released in the one after, for the key, the button and the actions bound
// to them, whether a frame runs one step or two.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/BkState.h"
#include "brindlekit/input/actions/BkActionDigital.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/input/mouse/BkMouseButton.h"
#include "tests/brindlekit/input/RunningGameFixture.h"

namespace brindlekit::test {
namespace {

using namespace BkInputStates;

// The actions that read one input: just pressed, held, just released.
struct ActionsOn {
  rt::Ref<BkActionDigital> down, held, up;
};

char symbol(bool justPressed, bool pressed, bool justReleased) {
  if (justPressed) return '+';
  if (justReleased) return '-';
  return pressed ? '=' : '.';
}

// Per step four symbols: the key, the mouse button, the key's actions, the
// button's actions ('+' just pressed, '=' held, '-' just released, '.' up).
class TapWatcher : public BkState {
 public:
  ActionsOn keyActions, buttonActions;
  std::vector<std::string> steps;
  void update(double elapsed) override {
    if (keyActions.down) {
      const BkInput& key = *BkG::keys->getKey(BkKey::SPACE);
      const BkMouseButton& button = *BkG::mouse->_leftButton;
      std::string seen;
      seen += symbol(key.get_justPressed(), key.get_pressed(), key.get_justReleased());
      seen += symbol(button.get_justPressed(), button.get_pressed(), button.get_justReleased());
      seen += read(keyActions);
      seen += read(buttonActions);
      steps.push_back(seen);
    }
    BkState::update(elapsed);
  }
  static char read(ActionsOn& actions) {
    return symbol(actions.down->check(), actions.held->check(), actions.up->check());
  }
};

// The three actions, each bound by `bind` with its own trigger.
template <class Bind>
ActionsOn actionsOn(Bind bind) {
  ActionsOn actions{rt::make<BkActionDigital>("down"), rt::make<BkActionDigital>("held"),
                    rt::make<BkActionDigital>("up")};
  bind(*actions.down, JUST_PRESSED);
  bind(*actions.held, PRESSED);
  bind(*actions.up, JUST_RELEASED);
  return actions;
}

// A script: what arrives before each frame ('d' both down, 'u' both up).
struct Tap {
  const char* name;
  int updateRate;  // the draw rate is 50: frames of 20 ms
  std::vector<std::string> eventsBeforeFrame;
  std::vector<std::string> expectedSteps;
};

// Named by its name: printed byte by byte, the padding after the rate would be read.
void PrintTo(const Tap& tap, std::ostream* out) { *out << tap.name; }

class TapInGameTest : public RunningGameTest<TapWatcher>, public ::testing::WithParamInterface<Tap> {
 protected:
  void push(char event) {
    SDL_Event key{};
    key.type = event == 'd' ? SDL_KEYDOWN : SDL_KEYUP;
    key.key.state = event == 'd' ? SDL_PRESSED : SDL_RELEASED;
    key.key.keysym.sym = SDLK_SPACE;
    key.key.keysym.scancode = SDL_GetScancodeFromKey(SDLK_SPACE);
    SDL_PushEvent(&key);
    SDL_Event button{};
    button.type = event == 'd' ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.x = 40;
    button.button.y = 30;
    SDL_PushEvent(&button);
  }
};

TEST_P(TapInGameTest, EveryTapIsSeenPressedThenReleased) {
  const Tap& tap = GetParam();
  startGame(1280, 720, tap.updateRate, 50);
  ASSERT_TRUE(watcher && BkG::keys && BkG::mouse);
  frame(20);  // the step count per frame settles
  watcher->keyActions = actionsOn([](BkActionDigital& action, BkInputState trigger) {
    action.addKey(BkKey::SPACE, trigger);
  });
  watcher->buttonActions = actionsOn([](BkActionDigital& action, BkInputState trigger) {
    action.addMouse(BkMouseButton::LEFT, trigger);
  });
  for (const std::string& events : tap.eventsBeforeFrame) {
    for (char event : events) push(event);
    frame(20);
  }
  EXPECT_EQ(watcher->steps, tap.expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, TapInGameTest,
    ::testing::Values(
        Tap{"DownAndUpInsideOneStep", 50, {"du", "", ""}, {"++++", "----", "...."}},
        Tap{"DownAndUpInsideOneFrameOfTwoSteps", 100, {"du", ""}, {"++++", "----", "....", "...."}},
        Tap{"DownAndUpAcrossFrames", 100, {"d", "u", ""}, {"++++", "====", "----", "....", "....", "...."}},
        // The key's second tap waits for the step after the first one's
        // release; the mouse button's is taken into the first.
        Tap{"TwoTapsInTwoFrames", 50, {"du", "du", "", ""}, {"++++", "----", "+.+.", "-.-."}},
        Tap{"TapsInSuccessiveOddFrames", 50, {"du", "", "du", ""}, {"++++", "----", "++++", "----"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brindlekit::test
