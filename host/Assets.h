#pragma once
// The asset system: the registered libraries, where each library's manifest
// lies, and lookups by library-qualified id ("shared:assets/shared/images/x.png";
// an id without a library prefix belongs to the "default" library).
//
// All of it is main-thread state. `loadLibrary` reads and decodes on a worker
// of the current application (synchronously when there is none) and
// registers the library on the main thread.
#include <map>
#include <string>
#include <vector>

#include "host/AssetLibrary.h"
#include "host/AssetType.h"
#include "host/Future.h"

namespace host {

class Image;
class AudioBuffer;

class Assets {
 public:
  // Library id -> manifest path.
  static std::map<std::string, std::string>& libraryPaths();
  // Library id -> registered library.
  static const std::map<std::string, rt::Ref<AssetLibrary>>& libraries();

  // The library registered under `id` ("" means "default"), or null.
  static rt::Ref<AssetLibrary> getLibrary(const std::string& id);
  static bool hasLibrary(const std::string& id);
  static void registerLibrary(const std::string& id, rt::Ref<AssetLibrary> library);
  static void unloadLibrary(const std::string& id);
  // Forgets every library and path (tests, and a full reload).
  static void reset();

  // Loads the library from its registered manifest path (or, without one, a
  // path equal to the id), runs its preloads and registers it. Completes at
  // once when it is already registered. Failures carry a message naming the
  // library and file.
  static Future<rt::Ref<AssetLibrary>> loadLibrary(const std::string& id);

  // Splits "library:path" into its two parts; no colon means "default".
  static void splitId(const std::string& id, std::string& library, std::string& path);

  static bool exists(const std::string& id, AssetType type = AssetType::BINARY);
  static std::vector<std::string> list(AssetType type);
  // Readers: throw rt::Error when the library or asset is missing.
  static std::string getPath(const std::string& id);
  static std::string getText(const std::string& id);
  static std::vector<uint8_t> getBytes(const std::string& id);
  // See AssetLibrary for what the cache does for each kind.
  static rt::Ref<Image> getImage(const std::string& id, bool useCache = false);
  static rt::Ref<AudioBuffer> getAudioBuffer(const std::string& id, bool useCache = false);
  // AssetLibrary::prepareSound for "library:path"; an unknown library is left alone.
  static void prepareSound(const std::string& id);
  // How many sounds the registered libraries keep, all together.
  static size_t cachedSoundCount();
  // AssetLibrary::releaseUnusedSounds for every registered library.
  static void releaseUnusedSounds();

  // The asset system's "change" event: any registered library changed.
  static int addChangeListener(std::function<void()> listener);
  static void removeChangeListener(int token);

 private:
  static AssetLibrary& requireLibrary(const std::string& library, const std::string& id);
};

}  // namespace host
