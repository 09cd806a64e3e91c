#pragma once
// Loads the libraries the game needs before it starts. Libraries are queued as
// objects (`addLibrary`, already registered; they load their preloaded assets)
// or by id (`addLibraryName`, loaded through Assets::loadLibrary from the
// manifest path registered for the id). `load` starts the work; progress and
// completion are reported on the main thread, `onComplete` exactly once.
// A library that fails to load is reported through `onError` and counts as
// done, so one broken library cannot hang the start-up.
#include <functional>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace host {

class AssetLibrary;

class Preloader {
 public:
  Preloader();
  ~Preloader();
  Preloader(const Preloader&) = delete;
  Preloader& operator=(const Preloader&) = delete;

  std::function<void(int loaded, int total)> onProgress;
  std::function<void()> onComplete;
  std::function<void(const std::string& message)> onError;

  void addLibrary(rt::Ref<AssetLibrary> library);
  void addLibraryName(const std::string& id);
  void load();

  bool isComplete() const { return complete_; }
  int loaded() const { return loaded_; }
  int total() const { return total_; }

 private:
  void itemDone();

  std::vector<rt::Ref<AssetLibrary>> libraries_;
  std::vector<std::string> names_;
  int loaded_ = 0;
  int total_ = 0;
  bool started_ = false;
  bool complete_ = false;
};

}  // namespace host
