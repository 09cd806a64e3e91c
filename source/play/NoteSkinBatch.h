#pragma once
// While one song's notes are made, each note skin's atlas and pictures are
// found once and every note made then shares them: finding an atlas resolves
// its picture's and its description's paths through the asset libraries and
// looks its frames up, a few microseconds a note over thousands of notes of
// a song's set-up. Outside a batch (a note a script or the chart editor
// makes) each note finds its own, as before. Main thread only; batches nest,
// the inner one sharing what it finds with no one else.
#include <string>
#include <utility>
#include <vector>

#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "runtime/Object.h"
#include "source/shell/Paths.h"

namespace beatwick {

class NoteSkinBatch {
 public:
  NoteSkinBatch();
  ~NoteSkinBatch();
  NoteSkinBatch(const NoteSkinBatch&) = delete;
  NoteSkinBatch& operator=(const NoteSkinBatch&) = delete;

  // `Paths::getSparrowAtlas(key)`, found once while a batch is open.
  static rt::Ref<brindlekit::BkAtlasFrames> sparrowAtlas(const std::string& key);
  // `Paths::image(key, library)`, resolved once while a batch is open.
  static std::string image(const std::string& key, const Paths::Library& library);

  // How many atlases and pictures the open batch found itself (none open: 0).
  static size_t lookups();

 private:
  static NoteSkinBatch* open_;
  NoteSkinBatch* outer_;
  std::vector<std::pair<std::string, rt::Ref<brindlekit::BkAtlasFrames>>> atlases_;
  struct Image {
    std::string key;
    Paths::Library library;
    std::string path;
  };
  std::vector<Image> images_;
};

}  // namespace beatwick
