#include "host/ImagePreparer.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "host/AssetFile.h"
#include "host/AssetLibrary.h"
#include "host/Assets.h"
#include "host/Image.h"
#include "runtime/Error.h"

namespace host {

struct ImagePreparer::Slot {
  enum class State { Queued, Running, Finished };

  AssetFile file;  // written before the job starts, read-only afterwards
  std::mutex mutex;
  std::condition_variable finished;
  State state = State::Queued;
  std::optional<ArgbPixels> pixels;
  std::string error;
};

namespace {

ArgbPixels readAndDecode(const AssetFile& file) {
  ArgbPixels decoded;
  decoded.argb = Image::decodePngArgb(file.read(), file.origin(), decoded.width, decoded.height);
  return decoded;
}

}  // namespace

ImagePreparer::ImagePreparer(int threadCount) : workers_(unusedResults_, threadCount) {}

ImagePreparer::~ImagePreparer() = default;

void ImagePreparer::run(Slot& slot) {
  {
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (slot.state != Slot::State::Queued) return;  // taken by the main thread meanwhile
    slot.state = Slot::State::Running;
  }
  std::optional<ArgbPixels> pixels;
  std::string error;
  try {
    pixels = readAndDecode(slot.file);
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  {
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.pixels = std::move(pixels);
    slot.error = std::move(error);
    slot.state = Slot::State::Finished;
  }
  slot.finished.notify_all();
}

void ImagePreparer::prepare(const std::string& id) {
  if (slots_.count(id) || !Assets::exists(id, AssetType::IMAGE)) return;
  std::string library, path;
  Assets::splitId(id, library, path);
  auto slot = std::make_shared<Slot>();
  slots_[id] = slot;
  order_.push_back(id);
  try {
    slot->file = Assets::getLibrary(library)->fileOf(path, AssetType::IMAGE);
  } catch (const std::exception& failure) {
    slot->error = failure.what();
    slot->state = Slot::State::Finished;
    return;
  }
  workers_.run([slot] { run(*slot); });
}

bool ImagePreparer::isPrepared(const std::string& id) const { return slots_.count(id) != 0; }

std::vector<std::string> ImagePreparer::finishedIds() const {
  std::vector<std::string> ids;
  for (const std::string& id : order_) {
    Slot& slot = *slots_.at(id);
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (slot.state == Slot::State::Finished) ids.push_back(id);
  }
  return ids;
}

std::optional<ArgbPixels> ImagePreparer::take(const std::string& id) {
  auto found = slots_.find(id);
  if (found == slots_.end()) return std::nullopt;
  std::shared_ptr<Slot> slot = found->second;
  forget(id);
  std::unique_lock<std::mutex> lock(slot->mutex);
  if (slot->state == Slot::State::Queued) {
    // No worker has reached it: waiting for one would only add their queue.
    slot->state = Slot::State::Running;
    lock.unlock();
    return readAndDecode(slot->file);
  }
  slot->finished.wait(lock, [&] { return slot->state == Slot::State::Finished; });
  if (!slot->pixels) throw rt::Error(slot->error);
  return std::move(slot->pixels);
}

void ImagePreparer::cancel(Slot& slot) {
  std::lock_guard<std::mutex> lock(slot.mutex);
  if (slot.state == Slot::State::Queued) slot.state = Slot::State::Finished;  // its job returns at once
}

void ImagePreparer::forget(const std::string& id) {
  slots_.erase(id);
  order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
}

void ImagePreparer::drop(const std::string& id) {
  auto found = slots_.find(id);
  if (found == slots_.end()) return;
  cancel(*found->second);
  forget(id);
}

void ImagePreparer::clear() {
  for (auto& [id, slot] : slots_) cancel(*slot);
  slots_.clear();
  order_.clear();
}

}  // namespace host
