#pragma once
// A running game (headless application, manual clock) whose screen is a UI
// state that writes every widget event it receives into a transcript:
// "name sender data params", the sender by its widget name. Tests push
// platform (SDL) mouse and key events and step the game frame by frame.
#include <SDL.h>

#include <string>
#include <vector>

#include "brindlekit/addons/ui/BkUIState.h"
#include "brindlekit/addons/ui/interfaces/IBkUIWidget.h"
#include "tests/brindlekit/input/RunningGameFixture.h"
#include "tests/brindlekit/input/SdlTestEvents.h"

namespace brindlekit::test {

class TranscriptScreen : public BkUIState {
 public:
  std::vector<std::string> events;
  void getEvent(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                const BkUIParams& params) override {
    std::string who = "?";
    if (sender.isInstance()) {
      if (auto* widget = dynamic_cast<IBkUIWidget*>(sender.asInstance().get())) who = widget->widgetName().value_or("?");
    }
    events.push_back(name + " " + who + " " + data.toString() + " " + (params ? rt::Dynamic(params).toString() : "null"));
  }
  std::vector<std::string> take() {
    std::vector<std::string> taken;
    taken.swap(events);
    return taken;
  }
};

class UIScreenTest : public RunningGameTest<TranscriptScreen> {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    startGame(1280, 720);
    ASSERT_TRUE(watcher);
    watcher->take();  // the screen's own root container reports its (empty) load
  }
  static void push(SDL_Event event) { sdl_events::push(event); }
  static SDL_Event mouseButton(uint32_t type, int x, int y) {
    return sdl_events::mouseButton(type, SDL_BUTTON_LEFT, x, y);
  }
  static SDL_Event motion(int x, int y) { return sdl_events::mouseMotion(x, y); }
  static SDL_Event key(uint32_t type, SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
    return sdl_events::key(type, sym, mod);
  }
  static SDL_Event text(const char* utf8) { return sdl_events::textInput(utf8); }
  // A left click at (x, y): move there, press, release, one frame each.
  void click(int x, int y) {
    push(motion(x, y));
    frame();
    push(mouseButton(SDL_MOUSEBUTTONDOWN, x, y));
    frame();
    push(mouseButton(SDL_MOUSEBUTTONUP, x, y));
    frame();
  }
  void type(SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
    push(key(SDL_KEYDOWN, sym, mod));
    push(key(SDL_KEYUP, sym, mod));
    frame();
  }
  // Adds a widget to the screen under a name.
  template <class W>
  rt::Ref<W> put(rt::Ref<W> widget, const std::string& name) {
    widget->name = name;
    watcher->add(widget);
    return widget;
  }
};

}  // namespace brindlekit::test
