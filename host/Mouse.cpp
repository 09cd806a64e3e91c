/*
 * Remembers the last requested cursor state and passes it to SDL only while video is initialised.
 */
#include "host/Mouse.h"

#include <SDL.h>

namespace host {

bool Mouse::shown_ = true;

void Mouse::show() {
  shown_ = true;
  apply();
}

void Mouse::hide() {
  shown_ = false;
  apply();
}

void Mouse::apply() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_ShowCursor(shown_ ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace host
