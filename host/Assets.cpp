/*
 * Routes lookups by qualified id to registered libraries held in one static registry. The lookups
 * split the id, find the library under its key and pass the remaining path on. Loading reads the
 * manifest and preloads first and registers the library only once both have succeeded. Each
 * registered library forwards its change event to the listeners kept here, so a library's entry
 * and its forwarding token must be added and removed together.
 */
#include "host/Assets.h"

#include <memory>

#include "host/Application.h"
#include "host/AssetManifest.h"
#include "host/AudioBuffer.h"
#include "host/Image.h"
#include "host/Promise.h"
#include "host/WorkerPool.h"
#include "runtime/Error.h"

namespace host {

namespace {

constexpr const char kDefaultLibrary[] = "default";

struct Registry {
  std::map<std::string, std::string> paths;
  std::map<std::string, rt::Ref<AssetLibrary>> libraries;
  std::map<std::string, int> forwarding;  // library id -> its change-listener token
  std::map<int, std::function<void()>> changeListeners;
  int nextToken = 1;
};

Registry& registry() {
  static Registry r;
  return r;
}

std::string libraryKey(const std::string& id) { return id.empty() ? kDefaultLibrary : id; }

void notifyChange() {
  // Iterates over a copy because a listener may add or remove listeners while it runs, which could
  // invalidate an iterator into the live map. A listener removed during the round is therefore
  // still called in that round.
  auto listeners = registry().changeListeners;
  for (auto& [token, listener] : listeners) listener();
}

// May run on a worker thread, so it leaves the registry alone; registering is the caller's step.
rt::Ref<AssetLibrary> readLibrary(const std::string& id, const std::string& manifestPath) {
  auto library = AssetLibrary::fromManifest(AssetManifest::loadFromFile(manifestPath));
  library->load();
  return library;
}

}  // namespace

std::map<std::string, std::string>& Assets::libraryPaths() { return registry().paths; }

const std::map<std::string, rt::Ref<AssetLibrary>>& Assets::libraries() { return registry().libraries; }

rt::Ref<AssetLibrary> Assets::getLibrary(const std::string& id) {
  auto it = registry().libraries.find(libraryKey(id));
  return it == registry().libraries.end() ? nullptr : it->second;
}

bool Assets::hasLibrary(const std::string& id) { return getLibrary(id) != nullptr; }

void Assets::registerLibrary(const std::string& id, rt::Ref<AssetLibrary> library) {
  std::string key = libraryKey(id);
  // Unloading first detaches the forwarding listener of the library being replaced. A null library
  // therefore amounts to an unload, and it returns before the change event is fired.
  unloadLibrary(key);
  if (!library) return;
  registry().forwarding[key] = library->addChangeListener(notifyChange);
  registry().libraries[key] = std::move(library);
  notifyChange();
}

void Assets::unloadLibrary(const std::string& id) {
  std::string key = libraryKey(id);
  Registry& r = registry();
  auto it = r.libraries.find(key);
  if (it == r.libraries.end()) return;
  // Someone else may still hold a reference to the library, so dropping ours need not destroy it.
  // Without this step it would go on reporting changes after being unregistered.
  it->second->removeChangeListener(r.forwarding[key]);
  r.forwarding.erase(key);
  r.libraries.erase(it);
}

// Change listeners and the token counter survive a reset, so tokens handed out earlier still
// remove the right listener. No change event is fired.
void Assets::reset() {
  Registry& r = registry();
  for (auto& [key, library] : r.libraries) library->removeChangeListener(r.forwarding[key]);
  r.libraries.clear();
  r.forwarding.clear();
  r.paths.clear();
}

Future<rt::Ref<AssetLibrary>> Assets::loadLibrary(const std::string& id) {
  std::string key = libraryKey(id);
  if (auto existing = getLibrary(key)) return Future<rt::Ref<AssetLibrary>>::completed(existing);
  auto path = registry().paths.find(key);
  std::string manifestPath = path != registry().paths.end() ? path->second : key;

  Application* app = Application::current();
  if (!app) {
    try {
      auto library = readLibrary(key, manifestPath);
      registerLibrary(key, library);
      return Future<rt::Ref<AssetLibrary>>::completed(library);
    } catch (const std::exception& e) {
      return Future<rt::Ref<AssetLibrary>>::failed(e.what());
    }
  }
  Promise<rt::Ref<AssetLibrary>> promise;
  // The slot is shared because the work and completion callbacks are separate lambdas: the first
  // fills it and the second reads it.
  auto result = std::make_shared<rt::Ref<AssetLibrary>>();
  // The key and manifest path are captured by value, so the worker needs neither the registry nor
  // this call's locals.
  app->workers().run([result, key, manifestPath] { *result = readLibrary(key, manifestPath); },
                     [result, key, promise]() mutable {
                       // Another load of the same id may have finished first.
                       if (auto existing = getLibrary(key)) {
                         promise.complete(existing);
                         return;
                       }
                       registerLibrary(key, *result);
                       promise.complete(*result);
                     },
                     [promise](const std::string& message) mutable { promise.fail(message); });
  return promise.future();
}

void Assets::splitId(const std::string& id, std::string& library, std::string& path) {
  // Only the first colon separates: "a:b:c" gives library "a" and path "b:c". An empty prefix, as
  // in ":x.png", means the default library.
  size_t colon = id.find(':');
  if (colon == std::string::npos) {
    library = kDefaultLibrary;
    path = id;
    return;
  }
  library = libraryKey(id.substr(0, colon));
  path = id.substr(colon + 1);
}

// The reference stays valid because the registry holds the library; it must not be kept past an
// unload or replacement.
AssetLibrary& Assets::requireLibrary(const std::string& library, const std::string& id) {
  auto found = getLibrary(library);
  if (!found) throw rt::Error("There is no asset library named \"" + library + "\" (asked for \"" + id + "\")");
  return *found;
}

bool Assets::exists(const std::string& id, AssetType type) {
  std::string library, path;
  splitId(id, library, path);
  auto found = getLibrary(library);
  return found && found->exists(path, type);
}

std::vector<std::string> Assets::list(AssetType type) {
  std::vector<std::string> ids;
  for (auto& [key, library] : registry().libraries) {
    // Ids come out in the forms `splitId` reads, bare for the default library and "shared:x.png"
    // for others. Libraries follow key order, not the order of registration.
    for (const std::string& id : library->list(type)) ids.push_back(key == kDefaultLibrary ? id : key + ":" + id);
  }
  return ids;
}

std::string Assets::getPath(const std::string& id) {
  std::string library, path;
  splitId(id, library, path);
  auto found = getLibrary(library);
  // An unknown library gives "" here, whereas `getText` and `getBytes` throw.
  return found ? found->getPath(path) : "";
}

std::string Assets::getText(const std::string& id) {
  std::string library, path;
  splitId(id, library, path);
  return requireLibrary(library, id).getText(path);
}

std::vector<uint8_t> Assets::getBytes(const std::string& id) {
  std::string library, path;
  splitId(id, library, path);
  return requireLibrary(library, id).getBytes(path);
}

rt::Ref<Image> Assets::getImage(const std::string& id, bool useCache) {
  std::string library, path;
  splitId(id, library, path);
  return requireLibrary(library, id).getImage(path, useCache);
}

rt::Ref<AudioBuffer> Assets::getAudioBuffer(const std::string& id, bool useCache) {
  std::string library, path;
  splitId(id, library, path);
  return requireLibrary(library, id).getAudioBuffer(path, useCache);
}

void Assets::prepareSound(const std::string& id) {
  std::string library, path;
  splitId(id, library, path);
  if (auto found = getLibrary(library)) found->prepareSound(path);
}

size_t Assets::cachedSoundCount() {
  size_t count = 0;
  for (const auto& [id, library] : registry().libraries) count += library->cachedSoundCount();
  return count;
}

void Assets::releaseUnusedSounds() {
  for (const auto& [id, library] : registry().libraries) library->releaseUnusedSounds();
}

int Assets::addChangeListener(std::function<void()> listener) {
  // Tokens count up and are not reused, so removing a stale one cannot hit a newer listener.
  int token = registry().nextToken++;
  registry().changeListeners[token] = std::move(listener);
  return token;
}

void Assets::removeChangeListener(int token) { registry().changeListeners.erase(token); }

}  // namespace host
