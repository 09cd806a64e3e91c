/*
 * Checks how SDL input becomes the host's own key codes, characters and listener calls. The table
 * tests call the static key translation directly, with no application. The others build a headless
 * application, attach a recorder and feed it SDL events, either through SDL's queue followed by a
 * frame, or straight into the event handler. The recorder keeps one shared log of call names, so
 * order can be compared across event kinds, and separate lists of the mouse and gamepad events for
 * checking fields. The last test covers the time stamped on events.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "RecordingListener.h"
#include "host/Application.h"
#include "host/KeyCodes.h"
#include "host/Window.h"

namespace {

TEST(KeyCodesTest, SdlKeysMapToTheEngineKeyTable) {
  struct Case {
    SDL_Keycode sdl;
    int32_t code;
    host::KeyLocation location;
  };
  // Several keys share a code, and only the location tells them apart: Return and keypad Enter
  // both give 13, and left and right Shift both give 16. F13 stands for keys the table lacks: code
  // 0, with the standard location.
  const Case cases[] = {
      {SDLK_a, 65, host::KeyLocation::STANDARD},       {SDLK_z, 90, host::KeyLocation::STANDARD},
      {SDLK_0, 48, host::KeyLocation::STANDARD},       {SDLK_9, 57, host::KeyLocation::STANDARD},
      {SDLK_F1, 112, host::KeyLocation::STANDARD},     {SDLK_F12, 123, host::KeyLocation::STANDARD},
      {SDLK_KP_0, 96, host::KeyLocation::NUM_PAD},     {SDLK_KP_9, 105, host::KeyLocation::NUM_PAD},
      {SDLK_KP_MINUS, 109, host::KeyLocation::NUM_PAD}, {SDLK_KP_PLUS, 107, host::KeyLocation::NUM_PAD},
      {SDLK_KP_PERIOD, 110, host::KeyLocation::NUM_PAD}, {SDLK_KP_MULTIPLY, 106, host::KeyLocation::NUM_PAD},
      {SDLK_KP_ENTER, 13, host::KeyLocation::NUM_PAD}, {SDLK_RETURN, 13, host::KeyLocation::STANDARD},
      {SDLK_MINUS, 189, host::KeyLocation::STANDARD},  {SDLK_EQUALS, 187, host::KeyLocation::STANDARD},
      {SDLK_LEFTBRACKET, 219, host::KeyLocation::STANDARD}, {SDLK_RIGHTBRACKET, 221, host::KeyLocation::STANDARD},
      {SDLK_BACKSLASH, 220, host::KeyLocation::STANDARD}, {SDLK_SEMICOLON, 186, host::KeyLocation::STANDARD},
      {SDLK_QUOTE, 222, host::KeyLocation::STANDARD},  {SDLK_BACKQUOTE, 192, host::KeyLocation::STANDARD},
      {SDLK_COMMA, 188, host::KeyLocation::STANDARD},  {SDLK_PERIOD, 190, host::KeyLocation::STANDARD},
      {SDLK_SLASH, 191, host::KeyLocation::STANDARD},  {SDLK_PRINTSCREEN, 301, host::KeyLocation::STANDARD},
      {SDLK_UP, 38, host::KeyLocation::STANDARD},      {SDLK_DOWN, 40, host::KeyLocation::STANDARD},
      {SDLK_LEFT, 37, host::KeyLocation::STANDARD},    {SDLK_RIGHT, 39, host::KeyLocation::STANDARD},
      {SDLK_PAGEUP, 33, host::KeyLocation::STANDARD},  {SDLK_PAGEDOWN, 34, host::KeyLocation::STANDARD},
      {SDLK_HOME, 36, host::KeyLocation::STANDARD},    {SDLK_END, 35, host::KeyLocation::STANDARD},
      {SDLK_INSERT, 45, host::KeyLocation::STANDARD},  {SDLK_DELETE, 46, host::KeyLocation::STANDARD},
      {SDLK_ESCAPE, 27, host::KeyLocation::STANDARD},  {SDLK_BACKSPACE, 8, host::KeyLocation::STANDARD},
      {SDLK_TAB, 9, host::KeyLocation::STANDARD},      {SDLK_SPACE, 32, host::KeyLocation::STANDARD},
      {SDLK_CAPSLOCK, 20, host::KeyLocation::STANDARD},
      {SDLK_LSHIFT, 16, host::KeyLocation::LEFT},      {SDLK_RSHIFT, 16, host::KeyLocation::RIGHT},
      {SDLK_LCTRL, 17, host::KeyLocation::LEFT},       {SDLK_RCTRL, 17, host::KeyLocation::RIGHT},
      {SDLK_LALT, 18, host::KeyLocation::LEFT},        {SDLK_RALT, 18, host::KeyLocation::RIGHT},
      {SDLK_F13, 0, host::KeyLocation::STANDARD},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::KeyCodes::fromSdlKey(c.sdl), c.code) << SDL_GetKeyName(c.sdl);
    EXPECT_EQ(host::KeyCodes::locationOf(c.sdl), c.location) << SDL_GetKeyName(c.sdl);
  }
}

TEST(KeyCodesTest, CharCodesFollowShiftAndCapsLock) {
  struct Case {
    SDL_Keycode sdl;
    bool shift;
    bool caps;
    uint32_t expected;
  };
  // Shift and Caps Lock cancel out on letters, so 'a' with both stays 'a'. Caps Lock leaves
  // punctuation alone ('/' stays '/'), and Shift leaves keypad digits alone. Return yields 13,
  // while arrows, modifiers and function keys yield 0, meaning no character.
  const Case cases[] = {
      {SDLK_a, false, false, 'a'}, {SDLK_a, true, false, 'A'}, {SDLK_a, false, true, 'A'},
      {SDLK_a, true, true, 'a'},   {SDLK_1, false, false, '1'}, {SDLK_1, true, false, '!'},
      {SDLK_0, true, false, ')'},  {SDLK_MINUS, true, false, '_'}, {SDLK_SLASH, false, true, '/'},
      {SDLK_KP_5, false, false, '5'}, {SDLK_KP_0, true, false, '0'}, {SDLK_RETURN, false, false, 13},
      {SDLK_SPACE, true, false, ' '}, {SDLK_UP, false, false, 0}, {SDLK_LSHIFT, true, false, 0},
      {SDLK_F5, false, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::KeyCodes::charCodeOf(c.sdl, c.shift, c.caps), c.expected)
        << SDL_GetKeyName(c.sdl) << " shift=" << c.shift << " caps=" << c.caps;
  }
}

// Records the input events the other recorder does not.
struct InputRecorder : hosttest::RecordingListener {
  // Holds copies in arrival order, counting mouse events only. Indexes here therefore differ from
  // those in the log, which also has entries for other kinds of events.
  std::vector<host::MouseEvent> mouse;
  std::vector<host::GamepadEvent> pads;
  bool closed = false;
  void onMouseDown(const host::MouseEvent& e) override { mouse.push_back(e); log.push_back("mouseDown"); }
  void onMouseUp(const host::MouseEvent& e) override { mouse.push_back(e); log.push_back("mouseUp"); }
  void onMouseMove(const host::MouseEvent& e) override { mouse.push_back(e); log.push_back("mouseMove"); }
  void onMouseWheel(const host::MouseEvent& e) override { mouse.push_back(e); log.push_back("wheel"); }
  void onGamepadAxis(const host::GamepadEvent& e) override { pads.push_back(e); log.push_back("axis"); }
  void onGamepadButtonDown(const host::GamepadEvent& e) override { pads.push_back(e); log.push_back("padDown"); }
  void onActivate() override { log.push_back("activate"); }
  void onDeactivate() override { log.push_back("deactivate"); }
  // Sets a flag and adds nothing to the log, so closing is checked apart from the order of events.
  void onWindowClose() override { closed = true; }
};

TEST(InputTest, PlatformEventsReachListenersInOrder) {
  host::ApplicationOptions options;
  options.headless = true;
  options.manualClock = true;
  auto app = rt::make<host::Application>(options);
  app->createWindow(host::WindowAttributes{});
  InputRecorder rec;
  app->addListener(&rec);

  std::vector<SDL_Event> events(10);
  // SDL_Event is a union, so the whole of it is zeroed, whichever member is filled in below.
  // Fields left unset, such as the window id, then read as zero.
  for (SDL_Event& e : events) std::memset(&e, 0, sizeof e);
  events[0].type = SDL_MOUSEBUTTONDOWN;
  events[0].button.button = SDL_BUTTON_RIGHT;
  events[0].button.x = 10;
  events[0].button.y = 20;
  events[0].button.clicks = 2;
  events[1].type = SDL_MOUSEBUTTONUP;
  events[1].button.button = SDL_BUTTON_MIDDLE;
  events[2].type = SDL_MOUSEMOTION;
  events[2].motion.x = 640;
  events[2].motion.y = 360;
  events[3].type = SDL_MOUSEWHEEL;
  events[3].wheel.y = -1;
  // Flipped means the wheel values have the opposite sign, so the -1 above has to reach the
  // listener as +1.
  events[3].wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  events[4].type = SDL_TEXTINPUT;
  std::strcpy(events[4].text.text, "é");
  events[5].type = SDL_CONTROLLERAXISMOTION;
  events[5].caxis.which = 3;
  events[5].caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // The lowest value of a signed 16-bit axis. It must arrive as exactly -1.0, not slightly beyond
  // it.
  events[5].caxis.value = -32768;
  events[6].type = SDL_CONTROLLERBUTTONDOWN;
  events[6].cbutton.which = 3;
  events[6].cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  events[7].type = SDL_WINDOWEVENT;
  events[7].window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  events[8].type = SDL_WINDOWEVENT;
  events[8].window.event = SDL_WINDOWEVENT_MINIMIZED;
  events[9].type = SDL_WINDOWEVENT;
  events[9].window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  events[9].window.data1 = 640;
  events[9].window.data2 = 480;
  // SDL copies each event into its queue, so the order of the indexes is the order of delivery.
  for (SDL_Event& e : events) SDL_PushEvent(&e);

  // One frame has to empty the queue before it updates and renders: the ten events give the first
  // ten log entries, and "update" and "render" follow as the last two.
  app->advanceFrame(8);

  EXPECT_EQ(rec.log, (std::vector<std::string>{"mouseDown", "mouseUp", "mouseMove", "wheel", "text:é", "axis", "padDown",
                                               "focusOut", "deactivate", "resize:640x480", "update", "render"}));
  // An assertion, not an expectation, because the lines below index into the list and would read
  // past its end if an event were lost.
  ASSERT_EQ(rec.mouse.size(), 4u);
  EXPECT_EQ(rec.mouse[0].button, host::MouseButton::RIGHT);
  EXPECT_EQ(rec.mouse[0].x, 10);
  EXPECT_EQ(rec.mouse[0].y, 20);
  EXPECT_EQ(rec.mouse[0].clickCount, 2);
  EXPECT_EQ(rec.mouse[1].button, host::MouseButton::MIDDLE);
  EXPECT_EQ(rec.mouse[2].x, 640);
  EXPECT_EQ(rec.mouse[3].deltaY, 1);  // flipped wheel
  ASSERT_EQ(rec.pads.size(), 2u);
  EXPECT_EQ(rec.pads[0].id, 3);
  EXPECT_EQ(rec.pads[0].axis, host::GamepadAxis::LEFT_Y);
  EXPECT_EQ(rec.pads[0].value, -1.0);
  EXPECT_EQ(rec.pads[1].button, host::GamepadButton::DPAD_LEFT);
  // The window must keep the new state as well as report it: focus stays lost, and the width is
  // the 640 carried by the size event.
  EXPECT_FALSE(app->window()->hasFocus());
  EXPECT_EQ(app->window()->width(), 640);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Queued before exec() because exec() runs on this thread: nothing after the call could post the
  // event that lets it return.
  SDL_PushEvent(&quit);
  EXPECT_EQ(app->exec(), 0);
  EXPECT_TRUE(rec.closed);
}

}  // namespace

namespace {

// Key and pad events carry the moment they were taken off the queue: on a
// manual clock, the time the test drove the clock to; on the real clock,
// moved back by how long SDL says a key event waited there.
TEST(InputTest, KeyAndPadEventsAreStampedOnTheApplicationsClock) {
  {
    host::ApplicationOptions options;
    options.headless = true;
    options.manualClock = true;
    auto app = rt::make<host::Application>(options);
    app->createWindow(host::WindowAttributes{});
    InputRecorder rec;
    app->addListener(&rec);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    app->advanceFrame(250.5);
    // Handed over directly, not through SDL's queue, so the manual clock stands exactly where the
    // previous line left it.
    app->handleEvent(key);
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    app->advanceFrame(4.25);
    app->handleEvent(pad);
    ASSERT_EQ(rec.keys.size(), 1u);
    EXPECT_DOUBLE_EQ(rec.keys[0].timeMs, 250.5);
    ASSERT_EQ(rec.pads.size(), 1u);
    // Frame steps add up on the manual clock: 250.5 + 4.25 = 254.75. The key event taken earlier
    // keeps its own 250.5.
    EXPECT_DOUBLE_EQ(rec.pads[0].timeMs, 254.75);
    // The recorder was declared after the application and so is destroyed first; it is detached
    // while both still exist.
    app->removeListener(&rec);
  }
  host::ApplicationOptions options;
  options.headless = true;
  auto app = rt::make<host::Application>(options);
  struct Case {
    uint32_t age;  // on SDL's count, at the moment the event is taken
    bool movedBack;
  };
  // An age of one says nothing (both counts are whole milliseconds); an
  // implausible one (a synthetic stamp) neither. SDL's count may move on
  // between the stamp and the reading by as much as the reading takes.
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{30, true}, Case{5000, false}}) {
    // Unsigned subtraction may wrap when the process is younger than the age: at tick 300, an age
    // of 5000 gives 4294962596. The current count minus that stamp, in 32 bits, is still 5000, so
    // the case keeps its meaning.
    const uint32_t stamp = SDL_GetTicks() - c.age;
    if (stamp == 0) continue;  // zero is no stamp
    // The real clock runs on during the call, so a reading on either side brackets the moment at
    // which the event was taken.
    const double before = app->timeMs();
    const double stamped = app->eventTimeMs(stamp);
    const double after = app->timeMs();
    const double movedBy = c.movedBack ? c.age : 0;
    // The event was taken no later than the second reading, so its time can't exceed that reading
    // less the expected shift.
    EXPECT_LE(stamped, after - movedBy) << c.age;
    // The lower bound allows for SDL's count moving on during the call, plus 2 ms for
    // whole-millisecond rounding. With age 30, before 100 and after 100.5, the result must lie
    // between 67.5 and 70.5.
    EXPECT_GE(stamped, before - movedBy - (after - before) - 2) << c.age;
  }
}

}  // namespace
