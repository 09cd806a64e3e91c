#pragma once
// Pause-and-step control of the frame loop: while paused, a frame only steps
// when a single step was requested (or a state switch is pending).
#include "runtime/Object.h"

namespace brindlekit {

class VCRFrontEnd : public rt::Object {
 public:
  bool paused = false;
  bool stepRequested = false;
};

}  // namespace brindlekit
