#pragma once
// What the cut-scene screen drives, whichever kind of video handler is
// current: the common operations and the five state flags. The player sets
// `stopped`, `restarted`, `played` and `ended` when it reports the matching
// event and never clears them; the screen clears them after each update.
// `paused` is the handler's own pause state.
#include <string>

#include "runtime/Object.h"

namespace beatwick {

class IVideoHandler : public rt::Object {
 public:
  bool stopped = false;
  bool restarted = false;
  bool played = false;
  bool ended = false;
  bool paused = false;
  std::string vidPath;

  // A non-empty path replaces `vidPath`; an empty one changes nothing.
  void source(const std::string& path) {
    if (!path.empty()) vidPath = path;
  }
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual void restart() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual void togglePause() = 0;
  virtual void clearPause() = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void alpha() = 0;
  virtual void unalpha() = 0;
  // Places the video in the stage's letterbox rectangle.
  virtual void update(double elapsed) = 0;
};

}  // namespace beatwick
