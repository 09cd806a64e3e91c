#pragma once
// The loading screen's link to the platform's loader, before any engine
// object exists: on the stage it calls onInit and reports the progress known
// so far, then follows "progress" and "complete" on itself. It cancels
// "complete", so the platform keeps waiting until the screen dispatches
// "unload" from onLoaded.
#include <cstdint>
#include <string_view>

#include "display/Sprite.h"
#include "display/events/EventDispatcher.h"

namespace display {
class ProgressEvent;
}

namespace brindlekit {

class DefaultPreloader : public display::Sprite {
 public:
  static constexpr std::string_view COMPLETE = "complete";
  static constexpr std::string_view UNLOAD = "unload";

  void construct() override;

  virtual void onInit() {}
  // Tells the platform the screen is finished.
  virtual void onLoaded();
  virtual void onUpdate(int32_t bytesLoaded, int32_t bytesTotal) {
    (void)bytesLoaded;
    (void)bytesTotal;
  }

  void onAddedToStage(display::Event& event);
  void onProgress(display::ProgressEvent& event);
  void onComplete(display::Event& event);

 private:
  display::ListenerId _addedListener = 0;
  display::ListenerId _progressListener = 0;
  display::ListenerId _completeListener = 0;
};

}  // namespace brindlekit
