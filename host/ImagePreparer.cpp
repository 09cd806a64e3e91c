/*
 * Turns image asset ids into decoding jobs. prepare looks up the file on the calling thread and
 * moves it into the job, so the job needs just that file and not the asset library; the other
 * methods pass straight on to jobs_, which holds the results by id.
 */
#include "host/ImagePreparer.h"

#include <exception>

#include "host/AssetFile.h"
#include "host/AssetLibrary.h"
#include "host/Assets.h"
#include "host/Image.h"

namespace host {

namespace {

ArgbPixels readAndDecode(const AssetFile& file) {
  ArgbPixels decoded;
  decoded.argb = Image::decodePngArgb(file.read(), file.origin(), decoded.width, decoded.height);
  return decoded;
}

}  // namespace

ImagePreparer::ImagePreparer(int threadCount) : jobs_(threadCount) {}

ImagePreparer::~ImagePreparer() = default;

void ImagePreparer::prepare(const std::string& id) {
  // Asking twice for the same id therefore does not decode it twice.
  if (jobs_.isPrepared(id) || !Assets::exists(id, AssetType::IMAGE)) return;
  std::string library, path;
  Assets::splitId(id, library, path);
  AssetFile file;
  try {
    file = Assets::getLibrary(library)->fileOf(path, AssetType::IMAGE);
  } catch (const std::exception& failure) {
    jobs_.fail(id, failure.what());
    return;
  }
  // The job owns the file, because the local variable is gone by the time it may run.
  jobs_.start(id, [file = std::move(file)] { return readAndDecode(file); });
}

bool ImagePreparer::isPrepared(const std::string& id) const { return jobs_.isPrepared(id); }

std::vector<std::string> ImagePreparer::finishedIds() const { return jobs_.finishedKeys(); }

std::optional<ArgbPixels> ImagePreparer::take(const std::string& id) { return jobs_.take(id); }

void ImagePreparer::drop(const std::string& id) { jobs_.drop(id); }

void ImagePreparer::clear() { jobs_.clear(); }

}  // namespace host
