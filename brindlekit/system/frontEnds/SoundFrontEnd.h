#pragma once
// The calls the frame loop makes on the sound service. Sounds, music, the
// volume keys and the tray plug in behind these operations; until then they
// have nothing to advance, destroy or pause.
#include "runtime/Object.h"

namespace brindlekit {

class SoundFrontEnd : public rt::Object {
 public:
  SoundFrontEnd() = default;

  // Advances the music and the sound list by one step.
  virtual void update(double elapsed);
  // Destroys the music and every sound that is not persistent (all when forced).
  virtual void destroy(bool force = false);
  virtual void onFocus();
  virtual void onFocusLost();
};

}  // namespace brindlekit
