#pragma once
// Platform (SDL) input events as the window system would deliver them, for
// tests that push them into a running game's event queue.
#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace brindlekit::test::sdl_events {

inline void push(SDL_Event event) { SDL_PushEvent(&event); }

inline SDL_Event blank(uint32_t type) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

inline SDL_Event mouseButton(uint32_t type, uint8_t which, int x, int y) {
  SDL_Event e = blank(type);
  e.button.button = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

inline SDL_Event mouseMotion(int x, int y) {
  SDL_Event e = blank(SDL_MOUSEMOTION);
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

inline SDL_Event mouseWheel(int y) {
  SDL_Event e = blank(SDL_MOUSEWHEEL);
  e.wheel.y = y;
  return e;
}

inline SDL_Event key(uint32_t type, SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
  SDL_Event e = blank(type);
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

inline SDL_Event textInput(const char* utf8) {
  SDL_Event e = blank(SDL_TEXTINPUT);
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

}  // namespace brindlekit::test::sdl_events
