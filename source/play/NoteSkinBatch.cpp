#include "source/play/NoteSkinBatch.h"

namespace beatwick {

NoteSkinBatch* NoteSkinBatch::open_ = nullptr;

NoteSkinBatch::NoteSkinBatch() : outer_(open_) { open_ = this; }

NoteSkinBatch::~NoteSkinBatch() { open_ = outer_; }

rt::Ref<brindlekit::BkAtlasFrames> NoteSkinBatch::sparrowAtlas(const std::string& key) {
  if (!open_) return Paths::getSparrowAtlas(key);
  for (const auto& [name, frames] : open_->atlases_) {
    if (name == key) return frames;
  }
  // A missing atlas is remembered too: it was reported once, and every note
  // of the batch would find it missing again.
  open_->atlases_.emplace_back(key, Paths::getSparrowAtlas(key));
  return open_->atlases_.back().second;
}

std::string NoteSkinBatch::image(const std::string& key, const Paths::Library& library) {
  if (!open_) return Paths::image(key, library);
  for (const Image& image : open_->images_) {
    if (image.key == key && image.library == library) return image.path;
  }
  open_->images_.push_back(Image{key, library, Paths::image(key, library)});
  return open_->images_.back().path;
}

size_t NoteSkinBatch::lookups() { return open_ ? open_->atlases_.size() + open_->images_.size() : 0; }

}  // namespace beatwick
