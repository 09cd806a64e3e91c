/*
 * Tests the keyboard from two entry points: one fixture dispatches KeyboardEvents on a stage, the
 * other hands SDL events to an application whose stage host passes them on. Events arrive first
 * and update makes them visible, so tests that send keys call update before they read key states.
 * A release takes two updates to fade, one showing just released and the next plain released. The
 * rest covers corrected key codes, recording and playback, events that wait for later steps, focus
 * loss and the keyboard's lifetime.
 */
#include "brindlekit/input/keyboard/BkKeyboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyList.h"
#include "display/Stage.h"
#include "display/StageHost.h"
#include "display/events/KeyboardEvent.h"
#include "host/Application.h"

namespace {

using namespace brindlekit;
using namespace brindlekit::BkInputStates;
using display::KeyboardEvent;

class BkKeyboardTest : public ::testing::Test {
 protected:
  // Declared before keys because members are built in this order and the keyboard needs the stage;
  // on destruction the keyboard goes first.
  rt::Ref<display::Stage> stage = rt::make<display::Stage>(640, 480);
  rt::Ref<BkKeyboard> keys = rt::make<BkKeyboard>(stage.get());

  void down(uint32_t charCode, uint32_t keyCode) {
    KeyboardEvent e(KeyboardEvent::KEY_DOWN, charCode, keyCode);
    stage->dispatchEvent(e);
  }
  void up(uint32_t charCode, uint32_t keyCode) {
    KeyboardEvent e(KeyboardEvent::KEY_UP, charCode, keyCode);
    stage->dispatchEvent(e);
  }
};

// Synthetic SDL key events go through the application's translation, the
// stage host and the stage, as a real key press does.
class BkKeyboardPlatformTest : public ::testing::Test {
 protected:
  BkKeyboardPlatformTest() : app(rt::make<host::Application>(host::ApplicationOptions{true, true, 1})) {}

  // Builds the event by hand and gives it straight to the application instead of SDL's queue, so
  // it does not depend on a pump or on events of the real machine.
  void sdlKey(bool isDown, SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = isDown ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = isDown ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    // Looked up from the key code, so that both fields of the event describe the same key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    app->handleEvent(e);
  }

  rt::Ref<host::Application> app;
};

TEST_F(BkKeyboardPlatformTest, ScriptedPlatformEventsGiveOneJustPressedAndOneJustReleasedStep) {
  auto stage = rt::make<display::Stage>(1, 1);
  // Connects the application to the stage; without it the SDL events would not reach the keyboard,
  // which listens on the stage.
  display::StageHost stageHost(*app, stage);
  auto keys = rt::make<BkKeyboard>(stage.get());

  struct Step {
    std::vector<std::pair<bool, SDL_Keycode>> events;
    // What the lists must say after the update that follows the events. The step of the press sets
    // both justPressed and pressed, while the step of the release sets justReleased alone.
    bool justPressed, pressed, justReleased;
  };
  const std::vector<Step> script = {
      {{{true, SDLK_z}}, true, true, false},
      {{{true, SDLK_z}}, false, true, false},  // key repeat
      {{}, false, true, false},
      {{{false, SDLK_z}}, false, false, true},
      {{}, false, false, false},
      {{{true, SDLK_z}, {false, SDLK_z}}, true, true, false},  // a tap: seen down first
      {{}, false, false, true},
      {{}, false, false, false},
  };
  for (size_t i = 0; i < script.size(); ++i) {
    for (auto [isDown, sym] : script[i].events) sdlKey(isDown, sym);
    keys->update();
    EXPECT_EQ(keys->justPressed->get_Z(), script[i].justPressed) << "step " << i;
    EXPECT_EQ(keys->pressed->get_Z(), script[i].pressed) << "step " << i;
    EXPECT_EQ(keys->justReleased->get_Z(), script[i].justReleased) << "step " << i;
  }
}

TEST_F(BkKeyboardPlatformTest, NoLetterTurnsIntoAnotherKeyWhateverTheModifiers) {
  auto stage = rt::make<display::Stage>(1, 1);
  display::StageHost stageHost(*app, stage);
  auto keys = rt::make<BkKeyboard>(stage.get());
  // The modifier only travels in the event's mod field; no modifier key is pressed, which is why
  // exactly one key may be down below.
  for (uint16_t mod : {KMOD_NONE, KMOD_LSHIFT, KMOD_LCTRL, KMOD_CAPS}) {
    for (SDL_Keycode sym = SDLK_a; sym <= SDLK_z; ++sym) {
      // SDL's letter codes are the lowercase characters in alphabetical order, and the keyboard's
      // codes are the capitals: SDLK_c gives 'A' + 2, which is 67.
      const int32_t expected = 'A' + (sym - SDLK_a);
      sdlKey(true, sym, mod);
      keys->update();
      EXPECT_EQ(keys->firstJustPressed(), expected) << "letter " << char(expected) << " mod " << mod;
      EXPECT_EQ(keys->getIsDown().size(), 1u);
      sdlKey(false, sym, mod);
      // The first update shows the release and the second brings the key to plain released, so the
      // next letter starts with nothing held.
      keys->update();
      keys->update();
    }
  }
}

TEST_F(BkKeyboardTest, LettersStayLettersEvenWithoutACharacter) {
  // Events a platform may send for Ctrl+letter: no character. Correcting
  // them would turn A into END, E into nothing and P into F1.
  for (uint32_t code = 'A'; code <= 'Z'; ++code) {
    // The character code 0 stands for the missing character; the key code alone has to decide.
    down(0, code);
    keys->update();
    EXPECT_EQ(keys->firstJustPressed(), static_cast<int32_t>(code));
    up(0, code);
    keys->update();
    keys->update();
  }
}

// Both codes of an event take part in the correction: key code 64 means INSERT without a character
// but NUMPADZERO with character 48. Code 44 belongs to no key, so its event must press nothing.
TEST_F(BkKeyboardTest, NativeCorrectionsOfOtherCodes) {
  struct Row {
    uint32_t charCode, keyCode;
    int32_t pressed;  // -1: nothing
  };
  const Row rows[] = {
      {0, 64, BkKey::INSERT},      {48, 64, BkKey::NUMPADZERO}, {0, 266, BkKey::DELETE},
      {48, 224, BkKey::ZERO},      {126, 233, BkKey::GRAVEACCENT}, {0, 13, BkKey::ENTER},
      {0, 44, -1},                 {0, 123, BkKey::F12},
  };
  for (const Row& row : rows) {
    down(row.charCode, row.keyCode);
    keys->update();
    EXPECT_EQ(keys->firstJustPressed(), row.pressed) << row.charCode << "_" << row.keyCode;
    up(row.charCode, row.keyCode);
    // Clears what the row left behind, whether or not its up event was matched to the same key.
    keys->reset();
    keys->update();
    keys->update();
    // An assertion that ends the test, because a key still held here would spoil the results of
    // the rows after it.
    ASSERT_EQ(keys->firstPressed(), -1);
  }
}

TEST_F(BkKeyboardTest, KeyListsAndQueriesWithNothingHeld) {
  EXPECT_EQ(keys->_keyListArray.size(), 93u);
  EXPECT_FALSE(keys->checkStatus(BkKey::ANY, PRESSED));
  // NONE is true when no key is in the asked state, so with nothing held it holds for PRESSED and
  // fails for RELEASED.
  EXPECT_TRUE(keys->checkStatus(BkKey::NONE, PRESSED));
  EXPECT_TRUE(keys->released->get_ANY());
  EXPECT_FALSE(keys->released->get_NONE());
  EXPECT_TRUE(keys->pressed->get_NONE());
  EXPECT_EQ(keys->firstPressed(), -1);
  EXPECT_TRUE(keys->getIsDown().empty());
  EXPECT_FALSE(keys->record().has_value());
  // Code 44 has no input, so it is not even reported as released.
  EXPECT_FALSE(keys->checkStatus(44, RELEASED));
  const std::vector<int32_t> none = {BkKey::NONE};
  EXPECT_TRUE(keys->checkKeyArrayState(&none, PRESSED));
  // An unknown state is turned down here before NONE can answer, although the same list was true
  // for PRESSED.
  EXPECT_FALSE(keys->checkKeyArrayState(&none, 7));
  EXPECT_FALSE(keys->checkKeyArrayState(nullptr, RELEASED));
  const std::vector<int32_t> empty;
  EXPECT_FALSE(keys->checkKeyArrayState(&empty, RELEASED));
  // A list built on an unknown state differs from the array query above: no key is in state 7, so
  // ANY is false and NONE true.
  BkKeyList odd(7, keys.get());
  EXPECT_FALSE(odd.get_A());
  EXPECT_FALSE(odd.get_ANY());
  EXPECT_TRUE(odd.get_NONE());
}

TEST_F(BkKeyboardTest, HeldKeysAnswerInTableOrderAndRecordAndReplay) {
  // SPACE goes down before A, so that an answer in order of arrival can be told from one in table
  // order.
  down(0, BkKey::SPACE);
  down('a', BkKey::A);
  keys->update();
  EXPECT_TRUE(keys->justPressed->get_A());
  EXPECT_TRUE(keys->pressed->check(BkKey::A));
  EXPECT_EQ(keys->pressed->check(BkKey::ANY), keys->pressed->get_ANY());
  EXPECT_EQ(keys->firstPressed(), BkKey::A);  // A comes before SPACE in the table
  // From here on this local hides the fixture's down(), so further key presses in this test would
  // need this->down().
  auto down = keys->getIsDown();
  ASSERT_EQ(down.size(), 2u);
  EXPECT_EQ(down[0]->ID, BkKey::A);
  // ENTER is up and SPACE was just pressed, so a single match in the list is enough.
  const std::vector<int32_t> spaceOrEnter = {BkKey::ENTER, BkKey::SPACE};
  EXPECT_TRUE(keys->anyJustPressed(spaceOrEnter));
  EXPECT_FALSE(keys->anyJustReleased(spaceOrEnter));

  auto recorded = keys->record();
  // Ends the test if nothing was recorded, since the optional is dereferenced next.
  ASSERT_TRUE(recorded);
  EXPECT_EQ(*recorded, (std::vector<CodeValuePair>{{BkKey::A, JUST_PRESSED}, {BkKey::SPACE, JUST_PRESSED}}));

  auto replayed = rt::make<BkKeyboard>();
  // The second entry has a code without a key and must be skipped without disturbing the first.
  replayed->playback({{65, JUST_PRESSED}, {44, PRESSED}});
  BkInput* a = replayed->getKey(65);
  // Playback writes current at once and leaves last at RELEASED. The first update after it still
  // shows just pressed, so the step that follows a playback sees the press; the second update
  // moves on to PRESSED.
  EXPECT_EQ(a->current, JUST_PRESSED);
  EXPECT_EQ(a->last, RELEASED);
  replayed->update();
  EXPECT_EQ(a->current, JUST_PRESSED);
  replayed->update();
  EXPECT_EQ(a->current, PRESSED);
}

TEST_F(BkKeyboardTest, TapsFasterThanTheStepsAreEachShownWithTheKeysHeldAroundThem) {
  // CONTROL down, Z tapped three times and CONTROL up, all between two steps.
  const uint32_t z = 'Z';
  down(0, BkKey::CONTROL);
  for (int i = 0; i < 3; ++i) {
    down('z', z);
    up('z', z);
  }
  up(0, BkKey::CONTROL);
  int taps = 0;
  int step = 0;
  // Runs at least 8 steps, so that the final releases can settle, and longer while events still
  // wait. The limit of 20 ends the test with a failure, not a hang, if the queue does not drain.
  for (; step < 20 && (keys->deferredEvents() > 0 || step < 8); ++step) {
    keys->update();
    if (keys->checkStatus(z, JUST_PRESSED)) {
      ++taps;
      // Order across keys is kept as well: CONTROL's release came last, so it must not overtake
      // the taps of Z that arrived before it.
      EXPECT_TRUE(keys->checkStatus(BkKey::CONTROL, PRESSED)) << "CONTROL still held at tap " << taps;
    }
  }
  EXPECT_EQ(taps, 3) << "no tap merged into another";
  EXPECT_TRUE(keys->checkStatus(BkKey::CONTROL, RELEASED)) << "and CONTROL let go after them";
  EXPECT_EQ(keys->deferredEvents(), 0u);

  // Past the cap the events act at once (taps merge) instead of waiting without end.
  for (size_t i = 0; i < BkKeyManager::kMaxDeferredEvents + 10; ++i) {
    down('z', z);
    up('z', z);
  }
  EXPECT_EQ(keys->deferredEvents(), BkKeyManager::kMaxDeferredEvents);
  keys->onFocusLost();
  EXPECT_EQ(keys->deferredEvents(), 0u) << "a focus loss drops what waits";
}

TEST_F(BkKeyboardTest, ResetAndFocusLossReleaseHeldKeysOnce) {
  down(0, BkKey::LEFT);
  keys->update();
  // No up event is sent; the focus loss alone must release the key, and the release shows as just
  // released in one step only.
  keys->onFocusLost();
  keys->update();
  EXPECT_TRUE(keys->justReleased->get_LEFT());
  EXPECT_EQ(keys->firstJustReleased(), BkKey::LEFT);
  keys->update();
  EXPECT_TRUE(keys->released->get_LEFT());
  EXPECT_FALSE(keys->justReleased->get_LEFT());
}

TEST_F(BkKeyboardTest, DisabledKeyboardIgnoresKeysButStillStopsListedEvents) {
  keys->enabled = false;
  keys->preventDefaultKeys = {BkKey::SPACE, BkKey::ANY};
  int laterListenerCalls = 0;
  // Added after the fixture built its keyboard, so it is reached only if the keyboard's own
  // listener lets the event pass. SPACE is stopped there and B is not, which gives one call.
  stage->addEventListener(KeyboardEvent::KEY_DOWN, [&](display::Event&) { ++laterListenerCalls; });
  down(0, BkKey::SPACE);
  down('b', BkKey::B);  // ANY in the list stops nothing
  keys->update();
  EXPECT_FALSE(keys->pressed->get_SPACE());
  EXPECT_FALSE(keys->pressed->get_B());
  EXPECT_EQ(laterListenerCalls, 1);
}

TEST_F(BkKeyboardTest, InKeyArrayUsesTheResolvedCode) {
  // The raw code is 64 and is corrected to INSERT before it is compared with the list.
  KeyboardEvent insert(KeyboardEvent::KEY_DOWN, 0, 64);
  const std::vector<int32_t> insertOnly = {BkKey::INSERT};
  const std::vector<int32_t> any = {BkKey::ANY};
  const std::vector<int32_t> noneOnly = {BkKey::NONE};
  EXPECT_TRUE(keys->inKeyArray(&insertOnly, insert));
  // ANY matches an event even when its code belongs to no key, whereas NONE matches no event.
  EXPECT_TRUE(keys->inKeyArray(&any, KeyboardEvent(KeyboardEvent::KEY_DOWN, 0, 44)));
  EXPECT_FALSE(keys->inKeyArray(&noneOnly, insert));
  EXPECT_FALSE(keys->inKeyArray(nullptr, insert));
}

TEST_F(BkKeyboardTest, EventsAndQueriesAfterDestroyAreHarmless) {
  // The fixture still holds its reference, so the object and its lists can be asked, but the keys
  // are gone and getKey returns null.
  keys->destroy();
  down('a', BkKey::A);
  keys->update();
  EXPECT_EQ(keys->getKey(BkKey::A), nullptr);
  EXPECT_FALSE(keys->pressed->get_ANY());
  EXPECT_EQ(keys->firstPressed(), -1);
}

TEST_F(BkKeyboardTest, AKeyboardDroppedBeforeTheStageLeavesNoListenerBehind) {
  // Drops the fixture's reference while the stage lives on, so the listener has to be removed as
  // the keyboard goes away.
  keys = nullptr;
  down('a', BkKey::A);  // would reach a freed keyboard if the listener stayed
  EXPECT_FALSE(stage->hasEventListener(KeyboardEvent::KEY_DOWN));
}

}  // namespace
