#pragma once
// Runs a game object for real: the platform application delivers frames, a
// stage bound to it turns them into enter-frame events, and the game object,
// added to that stage (under the display layer's root sprite), runs its loop.
#include "brindlekit/BkGame.h"
#include "host/WindowAttributes.h"

namespace host {
class Application;
}

namespace brindlekit {

class BkGameWindow {
 public:
  BkGameWindow() = delete;

  // Opens a window with the attributes (or a headless one when the
  // application is headless) and runs the game until the application quits
  // or the window closes. Returns the application's exit code.
  static int run(host::Application& application, const rt::Ref<BkGame>& game,
                 const host::WindowAttributes& attributes);
};

}  // namespace brindlekit
