#pragma once
// One named library of assets: the entries of its manifest, read from the
// files under the library's root folder. Images and sounds marked "preload"
// are decoded by `load` and kept; other assets are read from disk each time
// they are asked for (the callers keep their own caches).
//
// Lookups take the id inside the library (no "library:" prefix). Unknown ids
// and ids of the wrong type give null / throw as documented per operation.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/AssetFile.h"
#include "host/AssetManifest.h"
#include "host/AssetType.h"
#include "runtime/Object.h"

namespace host {

class Image;
class AudioBuffer;
class SoundPreparer;

class AssetLibrary : public rt::Object {
 public:
  explicit AssetLibrary(rt::Ref<AssetManifest> manifest);
  ~AssetLibrary() override;

  static rt::Ref<AssetLibrary> fromManifest(rt::Ref<AssetManifest> manifest);

  const std::string& name() const { return manifest_->name; }
  const AssetManifest& manifest() const { return *manifest_; }

  // Whether the library lists `id` with a type that answers `type`
  // (see AssetTypes::matches).
  bool exists(const std::string& id, AssetType type) const;
  // Ids of every asset that answers `type`, in manifest order.
  std::vector<std::string> list(AssetType type) const;
  // The file an id resolves to, or "" when the library does not list it.
  std::string getPath(const std::string& id) const;
  // The entry for an id, or null.
  const AssetEntry* find(const std::string& id) const;

  // Readers. Each throws rt::Error naming the library and id when the asset
  // is not listed with a fitting type or its file cannot be read or decoded.
  // Throws rt::Error when the asset's file cannot be read, is not a regular
  // file, its path holds a NUL byte or a link takes it outside the library's
  // folder.
  std::vector<uint8_t> getBytes(const std::string& id) const;
  // The checked file of an asset listed with a type that answers `type`, for
  // reading on another thread; throws as getBytes does when it is not there.
  AssetFile fileOf(const std::string& id, AssetType type) const;
  std::string getText(const std::string& id) const;
  // Images may be changed by whoever gets them, so without the cache every
  // call decodes a fresh copy; with it, the one cached copy is shared.
  rt::Ref<Image> getImage(const std::string& id, bool useCache = false);
  // Sound data is never changed after decoding, so preloaded data is always
  // shared; `useCache` also keeps what this call decodes for the next one.
  rt::Ref<AudioBuffer> getAudioBuffer(const std::string& id, bool useCache = false);
  // Starts reading (and checking or decoding) a sound asset on a thread of
  // its own, so the getAudioBuffer that comes for it takes the data ready
  // instead of reading it then. A sound cached already, an id not listed as
  // a sound and a file that cannot be reached are left alone (the load
  // reports them as before). At most SoundPreparer::MOST_PREPARED are held.
  void prepareSound(const std::string& id);
  // Prepared and not yet taken by getAudioBuffer or let go.
  bool isSoundPrepared(const std::string& id) const;
  // Drops one cached image or sound (e.g. when the caller's cache lets it go).
  void uncache(const std::string& id);
  // How many sounds the library keeps decoded (or, for music, read).
  size_t cachedSoundCount() const { return sounds_.size(); }
  // Drops the cached sounds nothing but the cache holds, except preloads:
  // every streamed one (a song's music: read again, in milliseconds, when it
  // plays next), and the decoded ones too once more than kMostKeptSounds are
  // cached. Called between screens, so the songs played never add up.
  static constexpr size_t kMostKeptSounds = 64;
  void releaseUnusedSounds();

  // Decodes the assets marked "preload". Throws on the first that fails.
  void load();
  bool isLoaded() const { return loaded_; }
  // Drops decoded preloads so they are read again next time.
  void unload();

  // The "change" event: fired by `notifyChange` when the library's files were
  // replaced, so caches above can drop what they hold.
  int addChangeListener(std::function<void()> listener);
  void removeChangeListener(int token);
  void notifyChange();

 private:
  // The asset's file after following links, checked as getBytes says.
  std::string readablePath(const std::string& id) const;
  const AssetEntry& require(const std::string& id, AssetType type) const;

  rt::Ref<AssetManifest> manifest_;
  std::map<std::string, size_t> index_;
  std::map<std::string, rt::Ref<Image>> images_;
  std::map<std::string, rt::Ref<AudioBuffer>> sounds_;
  std::unique_ptr<SoundPreparer> preparedSounds_;  // made at the first prepareSound
  std::map<int, std::function<void()>> changeListeners_;
  int nextToken_ = 1;
  bool loaded_ = false;
};

}  // namespace host
