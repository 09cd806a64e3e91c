/*
 * Finds the assets a manifest lists by id and turns them into paths, bytes, text, images and sound
 * buffers. Reading starts in fileOf, which checks the entry through require and the file through
 * readablePath, and yields an AssetFile that can be read without the library. Decoded images and
 * sounds are kept by id in two caches that load fills ahead of use. A sound can also be decoded
 * early through prepareSound, and getAudioBuffer takes that result before decoding for itself.
 */
#include "host/AssetLibrary.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "host/AssetPath.h"
#include "host/AssetReplacements.h"
#include "host/AudioBuffer.h"
#include "host/Image.h"
#include "host/SoundPreparer.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace host {

// The manifest must not be null, which fromManifest sees to. The index holds positions in its
// asset list, so that list must not be reordered or shortened afterwards. When two entries share
// an id, lookups find the later one, while list still reports both.
AssetLibrary::AssetLibrary(rt::Ref<AssetManifest> manifest) : manifest_(std::move(manifest)) {
  for (size_t i = 0; i < manifest_->assets.size(); ++i) index_[manifest_->assets[i].id] = i;
}

AssetLibrary::~AssetLibrary() = default;

rt::Ref<AssetLibrary> AssetLibrary::fromManifest(rt::Ref<AssetManifest> manifest) {
  if (!manifest) return nullptr;
  return rt::make<AssetLibrary>(std::move(manifest));
}

// The pointer leads into the manifest's own list and holds only as long as that list is unchanged.
const AssetEntry* AssetLibrary::find(const std::string& id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &manifest_->assets[it->second];
}

bool AssetLibrary::exists(const std::string& id, AssetType type) const {
  const AssetEntry* entry = find(id);
  return entry && AssetTypes::matches(type, entry->type);
}

std::vector<std::string> AssetLibrary::list(AssetType type) const {
  std::vector<std::string> ids;
  for (const AssetEntry& entry : manifest_->assets) {
    if (AssetTypes::matches(type, entry.type)) ids.push_back(entry.id);
  }
  return ids;
}

std::string AssetLibrary::getPath(const std::string& id) const {
  const AssetEntry* entry = find(id);
  return entry ? AssetPath::join(manifest_->rootPath, entry->path) : "";
}

const AssetEntry& AssetLibrary::require(const std::string& id, AssetType type) const {
  const AssetEntry* entry = find(id);
  if (!entry) throw rt::Error("There is no asset \"" + id + "\" in library \"" + name() + "\"");
  if (!AssetTypes::matches(type, entry->type)) {
    throw rt::Error("Asset \"" + id + "\" in library \"" + name() + "\" is " + AssetTypes::nameOf(entry->type) +
                    ", not " + AssetTypes::nameOf(type));
  }
  return *entry;
}

AssetFile AssetLibrary::fileOf(const std::string& id, AssetType type) const {
  require(id, type);
  return AssetFile{readablePath(id), id, name()};
}

// getText and getAudioBuffer also read through here after their own type check, so a request for
// BINARY has to match text and sound entries too.
std::vector<uint8_t> AssetLibrary::getBytes(const std::string& id) const { return fileOf(id, AssetType::BINARY).read(); }

std::string AssetLibrary::readablePath(const std::string& id) const {
  namespace fs = std::filesystem;
  const std::string path = getPath(id);
  // Always throws; the string return type only lets callers write it as a return statement.
  auto refuse = [&](const std::string& why) -> std::string {
    throw rt::Error("Cannot read asset \"" + id + "\" of library \"" + name() + "\": " + why);
  };
  // System file calls end a path at its first NUL, so a different file from the one listed would
  // be opened.
  if (path.find('\0') != std::string::npos) return refuse("its path holds a NUL byte");
  std::error_code error;
  const fs::path file = fs::canonical(path, error);
  if (error) return refuse(rt::File::unreadableReason(path));
  if (!fs::is_regular_file(file, error)) return refuse(path + " is not a file");
  // Links are followed only while they stay inside the library's folder.
  const fs::path root = fs::canonical(manifest_->rootPath.empty() ? "." : manifest_->rootPath, error);
  if (error) return refuse("its library folder " + manifest_->rootPath + " does not exist");
  // Compared folder by folder, not as text: with root /a/lib, the file /a/library/x differs at the
  // second name and is refused, though its text begins with the root's.
  const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (rootEnd != root.end()) return refuse(path + " leads outside the library's folder");
  // Looked up by the resolved path, so an asset reached through a link is replaced under its
  // target's name.
  const std::string replacement = AssetReplacements::find(file.string());
  return replacement.empty() ? file.string() : replacement;
}

std::string AssetLibrary::getText(const std::string& id) const {
  require(id, AssetType::TEXT);
  std::vector<uint8_t> bytes = getBytes(id);
  return std::string(bytes.begin(), bytes.end());
}

// Without useCache the image is decoded afresh and the cache is neither consulted nor filled.
rt::Ref<Image> AssetLibrary::getImage(const std::string& id, bool useCache) {
  require(id, AssetType::IMAGE);
  if (useCache) {
    auto cached = images_.find(id);
    if (cached != images_.end()) return cached->second;
  }
  const AssetFile file = fileOf(id, AssetType::IMAGE);
  auto image = Image::decodePng(file.read(), file.origin());
  if (useCache) images_[id] = image;
  return image;
}

namespace {

// Music is streamed while it plays; effects are decoded whole unless they are
// as long as a song.
AudioBuffer::Keeping keepingOf(const AssetEntry& entry) {
  return entry.type == AssetType::MUSIC ? AudioBuffer::Keeping::Streamed : AudioBuffer::Keeping::ByLength;
}

}  // namespace

// Unlike in getImage, useCache decides only whether a new buffer is kept: one already cached is
// returned either way.
rt::Ref<AudioBuffer> AssetLibrary::getAudioBuffer(const std::string& id, bool useCache) {
  const AssetEntry& entry = require(id, AssetType::SOUND);
  auto cached = sounds_.find(id);
  if (cached != sounds_.end()) return cached->second;
  std::string origin = name() + ":" + id;
  std::optional<DecodedAudio> prepared = preparedSounds_ ? preparedSounds_->take(id) : std::nullopt;
  auto buffer = AudioBuffer::fromDecoded(
      prepared ? std::move(*prepared) : AudioBuffer::decode(getBytes(id), origin, keepingOf(entry)), origin);
  if (useCache) sounds_[id] = buffer;
  return buffer;
}

// A hint that reports nothing: unknown ids, other types and sounds already cached or prepared are
// passed over. The path is resolved here, before the work is handed on, because the preparer gets
// only the AssetFile and not the library.
void AssetLibrary::prepareSound(const std::string& id) {
  const AssetEntry* entry = find(id);
  if (!entry || !AssetTypes::matches(AssetType::SOUND, entry->type) || sounds_.count(id)) return;
  if (preparedSounds_ && preparedSounds_->isPrepared(id)) return;
  AssetFile file;
  try {
    file = fileOf(id, AssetType::SOUND);
  } catch (const std::exception&) {
    return;  // the load reads it and reports why it cannot
  }
  if (!preparedSounds_) preparedSounds_ = std::make_unique<SoundPreparer>();
  preparedSounds_->prepare(id, std::move(file), keepingOf(*entry));
}

bool AssetLibrary::isSoundPrepared(const std::string& id) const {
  return preparedSounds_ && preparedSounds_->isPrepared(id);
}

void AssetLibrary::releaseUnusedSounds() {
  // Measured once, before anything is erased: a single sound over the cap lets all unused ones go
  // that are not marked preload, not just the surplus. Within the cap only streamed ones go.
  const bool overCap = sounds_.size() > kMostKeptSounds;
  std::erase_if(sounds_, [&](const auto& cached) {
    const auto& [id, buffer] = cached;
    const AssetEntry* entry = find(id);
    const bool preloaded = entry && entry->preload;
    // A count of one means the cache holds the last reference, so nobody else is using the buffer.
    return buffer->refCount() == 1 && !preloaded && (overCap || buffer->isStreamed());
  });
}

void AssetLibrary::uncache(const std::string& id) {
  images_.erase(id);
  sounds_.erase(id);
  if (preparedSounds_) preparedSounds_->drop(id);
}

// A failing asset throws out of the loop, leaving loaded_ unset and the assets before it cached.
void AssetLibrary::load() {
  for (const AssetEntry& entry : manifest_->assets) {
    if (!entry.preload) continue;
    if (entry.type == AssetType::IMAGE) getImage(entry.id, true);
    if (entry.type == AssetType::SOUND) getAudioBuffer(entry.id, true);
  }
  loaded_ = true;
}

void AssetLibrary::unload() {
  images_.clear();
  sounds_.clear();
  if (preparedSounds_) preparedSounds_->clear();
  loaded_ = false;
}

int AssetLibrary::addChangeListener(std::function<void()> listener) {
  int token = nextToken_++;
  changeListeners_[token] = std::move(listener);
  return token;
}

void AssetLibrary::removeChangeListener(int token) { changeListeners_.erase(token); }

void AssetLibrary::notifyChange() {
  // What was read ahead from the files replaced is stale.
  if (preparedSounds_) preparedSounds_->clear();
  // Copy: a listener may remove itself.
  auto listeners = changeListeners_;
  // A listener removed by an earlier one in this round is still called, and one added waits for
  // the next change.
  for (auto& [token, listener] : listeners) listener();
}

}  // namespace host
