#include "display/Preloader.h"

#include "display/Lib.h"
#include "display/Sprite.h"
#include "display/events/ProgressEvent.h"

namespace display {

namespace {

constexpr std::string_view kComplete = "complete";
constexpr std::string_view kUnload = "unload";

}  // namespace

Preloader::Preloader(rt::Ref<DisplayObject> screen) : screen_(std::move(screen)) {
  if (!screen_) {
    screenDone_ = true;
    return;
  }
  unloadListener_ = screen_->addEventListener(kUnload, [this](Event&) { screenUnloaded(); });
  if (Lib::current) Lib::current->addChild(screen_);
}

Preloader::~Preloader() {
  if (screen_) screen_->removeEventListener(kUnload, unloadListener_);
}

void Preloader::update(int loaded, int total) {
  // A screen that let go early (no minimum display time) is still told.
  if (!screen_ || loadingComplete_) return;
  ProgressEvent progress(ProgressEvent::PROGRESS, loaded, total);
  screen_->dispatchEvent(progress);
}

void Preloader::start() {
  if (loadingComplete_) return;
  loadingComplete_ = true;
  if (screen_ && !screenDone_) {
    Event complete(kComplete, false, true);
    // A screen that keeps itself up (a minimum display time) cancels this
    // and says when it is done with "unload".
    if (screen_->dispatchEvent(complete)) screenUnloaded();
  }
  finishWhenBothDone();
}

void Preloader::screenUnloaded() {
  if (screenDone_) return;
  screenDone_ = true;
  screen_->removeEventListener(kUnload, unloadListener_);
  if (DisplayObjectContainer* parent = screen_->parent()) parent->removeChild(screen_);
  finishWhenBothDone();
}

void Preloader::finishWhenBothDone() {
  if (finished_ || !loadingComplete_ || !screenDone_) return;
  finished_ = true;
  if (onComplete) onComplete();
}

}  // namespace display
