#pragma once
// The frame around a loading screen while the platform loads libraries. The
// screen (any display object) is put on the display root; `update` hands it
// the progress as "progress" events; `start` tells it loading is complete
// with a cancelable "complete" event. A screen that does not cancel it is
// done at once; one that does stays up until it dispatches "unload". Once
// loading is complete and the screen has let go, the screen leaves the
// display root and `onComplete` runs, exactly once.
#include <functional>

#include "display/DisplayObject.h"
#include "display/events/EventDispatcher.h"
#include "runtime/Object.h"

namespace display {

class Preloader : public rt::Object {
 public:
  explicit Preloader(rt::Ref<DisplayObject> screen);
  ~Preloader() override;

  std::function<void()> onComplete;

  void update(int loaded, int total);
  void start();

  const rt::Ref<DisplayObject>& screen() const { return screen_; }

 private:
  void screenUnloaded();
  void finishWhenBothDone();

  rt::Ref<DisplayObject> screen_;
  ListenerId unloadListener_ = 0;
  bool loadingComplete_ = false;
  bool screenDone_ = false;
  bool finished_ = false;
};

}  // namespace display
