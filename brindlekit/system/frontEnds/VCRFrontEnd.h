#pragma once
// Pause-and-step control of the frame loop: while paused, a frame only steps
// when a single step was requested (or a state switch is pending).
#include "runtime/Object.h"

namespace brindlekit {

class VCRFrontEnd : public rt::Object {
 public:
  // Pausing shows the system's mouse cursor and resuming hides it again,
  // unless the mouse uses the system cursor anyway; each does nothing when the
  // loop is already in that state.
  void pause();
  void resume();

  bool paused = false;
  bool stepRequested = false;
};

}  // namespace brindlekit
