/*
 * Drives a loading screen through a chain of listeners: construct waits for the stage, arrival
 * there starts listening for progress and completion, and completion drops both listeners and
 * announces the unload. Each step removes its listeners by the ids kept in the fields, so it does
 * not run twice.
 */
#include "brindlekit/system/DefaultPreloader.h"

#include "brindlekit/math/Int32.h"
#include "display/events/ProgressEvent.h"
#include "host/Application.h"
#include "host/Preloader.h"

namespace brindlekit {

namespace {

// What the platform's loader has done so far (its items stand for bytes);
// nothing without an application.
std::pair<int32_t, int32_t> loaderProgress() {
  host::Application* application = host::Application::current();
  if (!application) return {0, 0};
  const host::Preloader& loader = application->preloader();
  return {loader.loaded(), loader.total()};
}

}  // namespace

void DefaultPreloader::construct() {
  // The base sprite is set up before a listener is added to it.
  display::Sprite::construct();
  // The listeners are the preloader's own: they end with it.
  _addedListener = addEventListener(display::Event::ADDED_TO_STAGE, [this](display::Event& e) { onAddedToStage(e); });
}

void DefaultPreloader::onAddedToStage(display::Event&) {
  removeEventListener(display::Event::ADDED_TO_STAGE, _addedListener);
  onInit();
  const auto [loaded, total] = loaderProgress();
  // Reports what was loaded before the progress listener exists. Without an application that is 0
  // of 0, so an override that divides by the total must allow for zero.
  onUpdate(loaded, total);
  _progressListener = addEventListener(display::ProgressEvent::PROGRESS, [this](display::Event& e) {
    if (auto* progress = dynamic_cast<display::ProgressEvent*>(&e)) onProgress(*progress);
  });
  _completeListener = addEventListener(COMPLETE, [this](display::Event& e) { onComplete(e); });
}

void DefaultPreloader::onProgress(display::ProgressEvent& event) {
  onUpdate(toInt32(event.bytesLoaded), toInt32(event.bytesTotal));
}

void DefaultPreloader::onComplete(display::Event& event) {
  event.preventDefault();
  removeEventListener(display::ProgressEvent::PROGRESS, _progressListener);
  removeEventListener(COMPLETE, _completeListener);
  onLoaded();
}

void DefaultPreloader::onLoaded() {
  display::Event unload(UNLOAD, false, false);
  dispatchEvent(unload);
}

}  // namespace brindlekit
