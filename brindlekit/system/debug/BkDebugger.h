#pragma once
// The container the debugger's windows and buttons are shown in. It adds
// nothing to a sprite: the interaction tools use its type to tell presses on
// the debugger's own controls from presses on the game.
#include "display/Sprite.h"

namespace brindlekit {

class BkDebugger : public display::Sprite {};

}  // namespace brindlekit
