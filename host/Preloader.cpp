/*
 * Runs the queued libraries through one counter: objects load in turn inside `load`, ids report
 * through callbacks, and both end in `itemDone`. The total is fixed when `load` starts, so
 * everything has to be queued before it.
 */
#include "host/Preloader.h"

#include "host/AssetLibrary.h"
#include "host/Assets.h"
#include "host/System.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace host {

Preloader::Preloader() = default;
Preloader::~Preloader() = default;

void Preloader::addLibrary(rt::Ref<AssetLibrary> library) {
  if (library) libraries_.push_back(std::move(library));
}

void Preloader::addLibraryName(const std::string& id) { names_.push_back(id); }

void Preloader::load() {
  if (started_) return;
  started_ = true;
  total_ = static_cast<int>(libraries_.size() + names_.size());
  if (total_ == 0) {
    // With nothing queued `itemDone` never runs, so completion is reported here.
    complete_ = true;
    if (onComplete) onComplete();
    return;
  }
  for (const rt::Ref<AssetLibrary>& library : libraries_) {
    try {
      if (!library->isLoaded()) library->load();
    } catch (const std::exception& e) {
      if (onError) onError(e.what());
    }
    // Outside the try, so a library that threw still counts.
    itemDone();
  }
  for (const std::string& id : names_) {
    Assets::loadLibrary(id)
        .onComplete([this, id](const rt::Ref<AssetLibrary>&) {
          if (System::verbose()) RT_TRACE("Asset library loaded: " + id);
          itemDone();
        })
        .onError([this](const std::string& message) {
          if (onError) onError(message);
          itemDone();
        });
  }
}

void Preloader::itemDone() {
  ++loaded_;
  if (onProgress) onProgress(loaded_, total_);
  if (loaded_ == total_ && !complete_) {
    // Set before the callback, so `isComplete` is already true inside `onComplete`.
    complete_ = true;
    if (onComplete) onComplete();
  }
}

}  // namespace host
